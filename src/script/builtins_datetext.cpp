// Date and time texts of the script built-ins in the player's fixed locale: day first, "." between date
// parts, ":" between time parts, 24-hour clock unless a picture asks for AM/PM. The same locale as the
// date-to-text conversion of script values (formatDateValue in value.h).
#include "script/builtins_datetext.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "script/builtins_calendar.h"

namespace lu {
namespace {

// Indexed by dayOfWeek minus one, so Sunday comes first.
constexpr const char* kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kLongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
constexpr const char* kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kLongMonthNames[12] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
constexpr char kDateSeparator = '.';
constexpr char kTimeSeparator = ':';

std::string twoDigits(int n) { return strFormat("%02d", n); }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool startsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
  // Only the text is folded to lower case, so the prefix must be lower case; `at` must not exceed
  // the text's size.
  if (text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[at + i]) != prefix[i]) return false;
  return true;
}

// The length of the run of one letter, case ignored: "dDm" at 0 gives 2.
size_t runLength(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && lower(text[end]) == lower(text[at])) ++end;
  return end - at;
}

// Any of the three half-day markers anywhere in the picture switches every h item to the 12-hour
// clock.
bool usesTwelveHourClock(std::string_view picture) {
  for (size_t i = 0; i < picture.size(); ++i)
    if (startsWithNoCase(picture, i, "am/pm") || startsWithNoCase(picture, i, "a/p") ||
        startsWithNoCase(picture, i, "ampm"))
      return true;
  return false;
}

// Unlike the id trimming, every control byte and space counts as blank here.
std::string trimSpaces(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

// Splits "12.5.2024" into its numbers; none when a part is empty, not all digits or too long.
std::optional<std::vector<int>> splitNumbers(std::string_view text, std::string_view separators) {
  std::vector<int> numbers;
  size_t at = 0;
  while (true) {
    size_t digits = 0;
    int value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      // At most four digits a part keeps each number below 10000, so it cannot overflow.
      if (++digits > 4) return std::nullopt;
      value = value * 10 + (text[at] - '0');
      ++at;
    }
    // "12..5" fails at the empty second part and "12.5." at the empty part after the last dot;
    // with no separators only a single number passes.
    if (digits == 0) return std::nullopt;
    numbers.push_back(value);
    if (at == text.size()) return numbers;
    if (separators.find(text[at]) == std::string_view::npos) return std::nullopt;
    ++at;
  }
}

// Writes one picture; `ok` turns false when a date part is asked of a value without a calendar date.
class PictureWriter {
 public:
  // The date and time are decoded once; date_ is empty for values outside years 1 to 9999.
  PictureWriter(std::string_view picture, double value)
      : picture_(picture),
        value_(value),
        date_(decodeDate(value)),
        time_(decodeTime(value)),
        twelveHour_(usesTwelveHourClock(picture)) {}

  std::optional<std::string> write() {
    // Every item returns a position past its start, so the loop always advances.
    for (size_t i = 0; i < picture_.size();) i = writeItem(i);
    // Writing goes on after a failure, but the partial text is then discarded.
    if (!ok_) return std::nullopt;
    return out_;
  }

 private:
  // A missing date gives a zeroed date and marks the result failed, so writing can go on without a
  // check at each use.
  const CivilDate& date() {
    static const CivilDate kNone{};
    if (!date_) {
      ok_ = false;
      return kNone;
    }
    return *date_;
  }

  // Writes the item that starts at `at` and returns the position after it.
  size_t writeItem(size_t at) {
    const char c = picture_[at];
    const size_t run = runLength(picture_, at);
    switch (lower(c)) {
      case '"':
      case '\'': {
        const size_t close = picture_.find(c, at + 1);
        const size_t end = close == std::string_view::npos ? picture_.size() : close;
        // A quote takes the text up to the next quote of the same kind literally, or the rest
        // without one: "'at' h" writes "at 6" at 6:00.
        out_.append(picture_.substr(at + 1, end - at - 1));
        return close == std::string_view::npos ? end : end + 1;
      }
      case 'c':
        // c writes the short date, then the long time only when there is a time of day: 0.25
        // writes "30.12.1899 6:00:00".
        out_ += shortDateText(value_);
        if (!date_) ok_ = false;
        if (timeOfDay(value_) != 0.0) out_ += " " + longTimeText(value_);
        afterHour_ = false;
        return at + 1;
      case 'd':
        writeDay(run);
        afterHour_ = false;
        return at + run;
      case 'm':
        // m right after an h item means minutes; separators and literals between them do not reset
        // this, so "h:mm" writes "6:05".
        if (afterHour_)
          out_ += run >= 2 ? twoDigits(time_.minute) : std::to_string(time_.minute);
        else
          writeMonth(run);
        afterHour_ = false;
        return at + run;
      case 'y':
        // One or two y give the last two digits, three or more the full year in four digits.
        out_ += run <= 2 ? twoDigits(date().year % 100) : strFormat("%04d", date().year);
        afterHour_ = false;
        return at + run;
      case 'h': {
        int hour = time_.hour;
        // Hour 0 becomes 12 and hour 13 becomes 1.
        if (twelveHour_) hour = hour % 12 == 0 ? 12 : hour % 12;
        out_ += run >= 2 ? twoDigits(hour) : std::to_string(hour);
        afterHour_ = true;
        return at + run;
      }
      case 'n':
        out_ += run >= 2 ? twoDigits(time_.minute) : std::to_string(time_.minute);
        afterHour_ = false;
        return at + run;
      case 's':
        out_ += run >= 2 ? twoDigits(time_.second) : std::to_string(time_.second);
        afterHour_ = false;
        return at + run;
      case 'z':
        // Only three or more z pad to three digits.
        out_ += run >= 3 ? strFormat("%03d", time_.millisecond) : std::to_string(time_.millisecond);
        afterHour_ = false;
        return at + run;
      case 't':
        // t is hour and minutes with the 24-hour hour even in a 12-hour picture; tt is the long
        // time.
        out_ += run >= 2 ? longTimeText(value_)
                         : std::to_string(time_.hour) + kTimeSeparator + twoDigits(time_.minute);
        afterHour_ = false;
        return at + run;
      case 'a':
        return writeHalfDay(at);
      case '/':
        out_ += kDateSeparator;
        return at + 1;
      case ':':
        out_ += kTimeSeparator;
        return at + 1;
      default:
        out_ += c;
        return at + 1;
    }
  }

  void writeDay(size_t run) {
    // 1 and 2 write the day number, 3 and 4 the short and long day name, 5 the short date, six or
    // more a text like "5 January 2024".
    switch (run) {
      case 1:
        out_ += std::to_string(date().day);
        break;
      case 2:
        out_ += twoDigits(date().day);
        break;
      case 3:
      case 4: {
        const auto weekday = dayOfWeek(value_);
        if (!weekday) {
          ok_ = false;
          return;
        }
        out_ += (run == 3 ? kShortDayNames : kLongDayNames)[*weekday - 1];
        break;
      }
      case 5:
        out_ += shortDateText(value_);
        // Called only to mark a value with no date, for which shortDateText writes nothing.
        date();
        break;
      default: {
        const CivilDate& d = date();
        // The ok_ check keeps a zeroed date from indexing month 0.
        if (ok_) out_ += strFormat("%d %s %04d", d.day, kLongMonthNames[d.month - 1], d.year);
        break;
      }
    }
  }

  void writeMonth(size_t run) {
    const CivilDate& d = date();
    // Returning before writing keeps month 0 of a zeroed date out of the name tables.
    if (!ok_) return;
    if (run == 1)
      out_ += std::to_string(d.month);
    else if (run == 2)
      out_ += twoDigits(d.month);
    else
      out_ += (run == 3 ? kShortMonthNames : kLongMonthNames)[d.month - 1];
  }

  // "am/pm" and "a/p" keep the case they are written in; "ampm" writes "AM" or "PM".
  size_t writeHalfDay(size_t at) {
    const bool afternoon = time_.hour >= 12;
    if (startsWithNoCase(picture_, at, "am/pm")) {
      // The half written is taken from the picture itself, so "AM/PM" at 14:00 writes "PM" and
      // "am/pm" writes "pm".
      const std::string_view written = picture_.substr(afternoon ? at + 3 : at, 2);
      out_.append(written);
      return at + 5;
    }
    if (startsWithNoCase(picture_, at, "a/p")) {
      // a/p writes its first or third letter as it is written.
      out_ += picture_[afternoon ? at + 2 : at];
      return at + 3;
    }
    if (startsWithNoCase(picture_, at, "ampm")) {
      out_ += afternoon ? "PM" : "AM";
      return at + 4;
    }
    // An a that starts no marker is copied as it is.
    out_ += picture_[at];
    return at + 1;
  }

  std::string_view picture_;
  double value_;
  std::optional<CivilDate> date_;
  ClockTime time_;
  bool twelveHour_;
  bool afterHour_ = false;
  bool ok_ = true;
  std::string out_;
};

}  // namespace

std::string shortDateText(double value) {
  const auto date = decodeDate(value);
  if (!date) return {};
  // Day and month are padded to two digits: 5 January 2024 is "05.01.2024".
  return strFormat("%02d%c%02d%c%04d", date->day, kDateSeparator, date->month, kDateSeparator, date->year);
}

std::string longTimeText(double value) {
  const ClockTime time = decodeTime(value);
  // Only the hour is unpadded: "6:05:09".
  return strFormat("%d%c%02d%c%02d", time.hour, kTimeSeparator, time.minute, kTimeSeparator, time.second);
}

std::optional<std::string> formatDateTimePicture(std::string_view picture, double value) {
  // Checked here because decodeTime turns a value that is not finite into midnight, so a time-only
  // picture would otherwise succeed.
  if (!std::isfinite(value)) return std::nullopt;
  return PictureWriter(picture, value).write();
}

std::optional<double> parseDateText(std::string_view text) {
  // The first number is the day and the second the month; encodeDate then refuses dates such as
  // 31.2.
  const auto numbers = splitNumbers(trimSpaces(text), "./-");
  if (!numbers || numbers->size() < 2 || numbers->size() > 3) return std::nullopt;
  int year = 0;
  if (numbers->size() == 3) {
    year = (*numbers)[2];
    // 49 becomes 2049 and 50 becomes 1950; the test is on the value, so a written "0024" also
    // becomes 2024.
    if (year < 100) year += year < 50 ? 2000 : 1900;
  } else {
    // Two parts take the year from the local clock.
    const auto today = decodeDate(currentDateTime());
    if (!today) return std::nullopt;
    year = today->year;
  }
  return encodeDate(year, (*numbers)[1], (*numbers)[0]);
}

std::optional<double> parseTimeText(std::string_view text) {
  std::string body = trimSpaces(text);
  int halfDay = 0;  // 0: 24-hour clock, 1: AM, 2: PM
  if (body.size() >= 2) {
    const std::string_view tail = std::string_view(body).substr(body.size() - 2);
    // "6:30 PM" and "6:30pm" both end in a marker; what is left is trimmed again below.
    if (startsWithNoCase(tail, 0, "am")) halfDay = 1;
    if (startsWithNoCase(tail, 0, "pm")) halfDay = 2;
    if (halfDay != 0) body = trimSpaces(std::string_view(body).substr(0, body.size() - 2));
  }
  int millisecond = 0;
  const size_t point = body.find('.');
  if (point != std::string::npos) {
    const auto fraction = splitNumbers(std::string_view(body).substr(point + 1), "");
    // More than three fraction digits are refused.
    if (!fraction || point + 1 + 3 < body.size()) return std::nullopt;
    millisecond = (*fraction)[0];
    // The fraction is read as a decimal part: ".5" is 500 ms and ".05" is 50 ms.
    for (size_t digits = body.size() - point - 1; digits < 3; ++digits) millisecond *= 10;
    body.resize(point);
  }
  const auto numbers = splitNumbers(body, ":");
  if (!numbers || numbers->size() < 2 || numbers->size() > 3) return std::nullopt;
  // Milliseconds are accepted only with seconds: "6:30.5" is refused.
  if (point != std::string::npos && numbers->size() != 3) return std::nullopt;
  int hour = (*numbers)[0];
  if (halfDay != 0) {
    if (hour > 12) return std::nullopt;
    // 12 AM gives 0 and 12 PM gives 12; any hour above 12 with a marker is refused.
    hour = hour % 12 + (halfDay == 2 ? 12 : 0);
  }
  // encodeTime checks the ranges, so "25:00" or "6:61" give none.
  return encodeTime(hour, (*numbers)[1], numbers->size() == 3 ? (*numbers)[2] : 0, millisecond);
}

}  // namespace lu

// The date and time model of the script built-ins (days since 30 December 1899 plus the day fraction).
// Calendar arithmetic is the proleptic Gregorian calendar, done on whole days with 64-bit integers.
#include "script/builtins_calendar.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace lu {
namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;
// Days from 1970-01-01 back to 1899-12-30.
constexpr int64_t kUnixEpochSerial = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date (the classic era-based algorithm).
int64_t daysFromCivil(int64_t year, int month, int day) {
  // The year is counted from March so the leap day falls last; January and February belong to the
  // previous year.
  year -= month <= 2 ? 1 : 0;
  // Floor division for negative years: year -1 gives era -1, not 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
  // Days from 1 March: shifted month 0 (March) gives 0, shifted month 10 (January) gives 306.
  const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the day count from 0000-03-01 to 1970-01-01, so the result is 0 for 1 January 1970
  // and 11017 for 1 March 2000.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(int64_t days) {
  // The inverse of daysFromCivil: shift to the March-based count, then recover era, year of era,
  // day of year and month in turn.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), month, day};
}

int64_t serialOf(int year, int month, int day) { return daysFromCivil(year, month, day) + kUnixEpochSerial; }

// With the functions above these come to -693593 (1 January 1) and 2958465 (31 December 9999).
const int64_t kFirstSerial = serialOf(kMinYear, 1, 1);
const int64_t kLastSerial = serialOf(kMaxYear, 12, 31);

std::optional<int64_t> wholeDay(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Truncation toward zero names the day of a negative value too: -1.25 gives day -1, and -0.5
  // gives day 0.
  const double day = std::trunc(value);
  if (day < static_cast<double>(kFirstSerial) || day > static_cast<double>(kLastSerial)) return std::nullopt;
  return static_cast<int64_t>(day);
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

int daysInYear(int year) { return isLeapYear(year) ? 366 : 365; }

std::optional<double> encodeDate(int year, int month, int day) {
  // A month outside 1..12 fails here too, since daysInMonth gives 0 and the day must be at least
  // 1.
  if (year < kMinYear || year > kMaxYear || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  return static_cast<double>(serialOf(year, month, day));
}

std::optional<double> encodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 || millisecond < 0 ||
      millisecond >= 1000)
    return std::nullopt;
  // Example: 6:00:00.000 is 21600000 ms, a quarter of 86400000, so 0.25.
  const int64_t total = ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<double>(total) / static_cast<double>(kMillisecondsPerDay);
}

std::optional<CivilDate> decodeDate(double value) {
  const auto day = wholeDay(value);
  if (!day) return std::nullopt;
  // Serial 0 is 25569 days before 1970-01-01, which civilFromDays turns into 30 December 1899.
  return civilFromDays(*day - kUnixEpochSerial);
}

double timeOfDay(double value) {
  if (!std::isfinite(value)) return 0.0;
  return std::fabs(value - std::trunc(value));
}

ClockTime decodeTime(double value) {
  int64_t total = std::llround(timeOfDay(value) * static_cast<double>(kMillisecondsPerDay));
  // A fraction a hair below 1 rounds up to the next midnight, which belongs to the next day.
  if (total >= kMillisecondsPerDay) total = kMillisecondsPerDay - 1;
  if (total < 0) total = 0;
  // Example: 0.25 gives 21600000 ms, which splits into 6:00:00.000.
  ClockTime time;
  time.millisecond = static_cast<int>(total % 1000);
  total /= 1000;
  time.second = static_cast<int>(total % 60);
  total /= 60;
  time.minute = static_cast<int>(total % 60);
  time.hour = static_cast<int>(total / 60);
  return time;
}

std::optional<int> dayOfWeek(double value) {
  const auto day = wholeDay(value);
  if (!day) return std::nullopt;
  // Day 0 (30 December 1899) was a Saturday.
  const int64_t weekday = ((*day % 7) + 7) % 7;
  // Remainder 0 is Saturday and becomes 7; remainder 1 is Sunday.
  return weekday == 0 ? 7 : static_cast<int>(weekday);
}

std::optional<double> incMonth(double value, int64_t months) {
  const auto date = decodeDate(value);
  if (!date) return std::nullopt;
  constexpr int64_t kMonthSpan = int64_t{kMaxYear} * 12;
  // Larger shifts cannot land in years 1 to 9999 from any decoded date; the bound also keeps the
  // year within int.
  if (months < -kMonthSpan || months > kMonthSpan) return std::nullopt;
  const int64_t index = int64_t{date->year} * 12 + (date->month - 1) + months;
  // Floor division puts a negative index in the right year, though such years are then refused
  // below.
  const int year = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
  const int month = static_cast<int>(index - int64_t{year} * 12) + 1;
  if (year < kMinYear || year > kMaxYear) return std::nullopt;
  // The day is clipped to the target month: 31 January 2024 plus one month is 29 February 2024.
  const int day = date->day < daysInMonth(year, month) ? date->day : daysInMonth(year, month);
  const auto moved = encodeDate(year, month, day);
  if (!moved) return std::nullopt;
  // A day before the epoch carries its time of day below the whole number.
  return *moved >= 0 ? *moved + timeOfDay(value) : *moved - timeOfDay(value);
}

std::optional<double> yearFrac(double first, double second) {
  const double low = first < second ? first : second;
  const double high = first < second ? second : first;
  const auto lowDate = decodeDate(low);
  const auto highDate = decodeDate(high);
  if (!lowDate || !highDate) return std::nullopt;
  double sum = 0.0;
  // Each year adds its days inside the interval over its own length: 1 July 2023 to 1 July 2024 is
  // 184/365 + 182/366, about 1.0014.
  for (int year = lowDate->year; year <= highDate->year; ++year) {
    // encodeDate cannot fail here, because the year lies between two decoded years within 1 to
    // 9999.
    const double start = year == lowDate->year ? low : *encodeDate(year, 1, 1);
    const double end = year == highDate->year ? high : static_cast<double>(serialOf(year + 1, 1, 1));
    sum += (end - start) / daysInYear(year);
  }
  return sum;
}

double currentDateTime() {
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1000);
  std::tm local{};
  // localtime_r turns the second count into the local calendar date and clock.
  localtime_r(&seconds, &local);
  const double day = static_cast<double>(serialOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
  // A leap second (tm_sec of 60) is held to 59 so encodeTime accepts it; the milliseconds come
  // from the same clock reading.
  const auto time = encodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                               static_cast<int>(sinceEpoch % 1000));
  return day + time.value_or(0.0);
}

}  // namespace lu

// Conversions of the script value and the number and date texts they use. Numbers are read and written with
// "." as the decimal point whatever the machine's locale, so scripts behave the same everywhere.
#include "script/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/text_encoding.h"

namespace lu {

namespace {

// ORDER ValueKind
constexpr const char* kKindNames[] = {"empty", "int", "int64", "float", "date", "string", "bool", "ref"};
// The name table is indexed by ValueKind, so this check stops the build when a kind after
// ElementRef has no name; it cannot catch names listed out of order.
static_assert(std::size(kKindNames) == static_cast<size_t>(ValueKind::ElementRef) + 1);

// Every byte at or below space, control bytes included, is stripped from both ends, while bytes
// above 127 stay text because of the unsigned cast; an all-blank text comes back empty.
std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// "TRUE" / "FALSE" in any letter case.
bool parseBooleanText(std::string_view text, bool& out) {
  // Surrounding blanks are ignored, so " true " parses; any other text, "1" included, returns
  // false and leaves out untouched.
  text = trimSpaces(text);
  if (cp1251EqualNoCase(text, "TRUE")) {
    out = true;
    return true;
  }
  if (cp1251EqualNoCase(text, "FALSE")) {
    out = false;
    return true;
  }
  return false;
}

// Optional sign, then decimal digits, or hexadecimal digits after "$"; the whole text must be used.
bool parseIntegerText(std::string_view text, int64_t& out) {
  // Trace: "-$FF" sets negative, switches to base 16, reads magnitude 255 and stores -255.
  text = trimSpaces(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  // A lone sign, a lone "$" or an empty text leaves no digits and fails.
  if (text.empty()) return false;
  uint64_t magnitude = 0;
  // from_chars reads no sign here, so "+-5" fails, and the whole remaining text must be consumed,
  // so "12a" fails too.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // Magnitudes up to 2^63 pass so the most negative int64 can be written; negating in unsigned
  // arithmetic keeps that case from overflowing.
  if (magnitude > (uint64_t{1} << 63)) return false;
  out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  // 2^63 without a minus has no int64 form and is rejected.
  if (!negative && magnitude == (uint64_t{1} << 63)) return false;
  return true;
}

// Each failed text conversion ends here with code 5 and the source kind's name; it never returns.
[[noreturn]] void conversionFailed(const ScriptValue& value, const char* target) {
  throw ScriptError(std::string("Could not convert variant of type (") + valueKindName(value.kind()) +
                        ") into type (" + target + ")",
                    5);
}

// Days since 1899-12-30 to a civil date (proleptic Gregorian).
void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  // Days since 0000-03-01 by way of the Unix epoch (1970-01-01 is day 25569), then the civil-from-days
  // algorithm of the proleptic Gregorian calendar.
  const int64_t z = days - 25569 + 719468;
  // The era is a 400-year cycle of 146097 days; the shifted dividend makes the division round down
  // for negative z.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March here, so February falls last in the year and leap days need no
  // special case.
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // Trace for day 25569: z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, so day 1, month 1
  // and year 369 + 1600 + 1 = 1970.
  year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

const char* valueKindName(ValueKind kind) { return kKindNames[static_cast<size_t>(kind)]; }

bool ScriptValue::isNumber() const {
  switch (kind_) {
    case ValueKind::Integer:
    case ValueKind::WideInteger:
    case ValueKind::Float:
    case ValueKind::Date:
    case ValueKind::ElementRef:
      return true;
    default:
      return false;
  }
}

int32_t roundToInteger(double value) {
  if (!std::isfinite(value)) throw ScriptError("Invalid floating point operation", 5);
  const double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
  if (rounded < -2147483648.0 || rounded > 2147483647.0) throw ScriptError("Range check error", 5);
  return static_cast<int32_t>(rounded);
}

// A single leading "+" is dropped because from_chars rejects it; "++1" then fails the next check.
// Trace: " +1.5e2 " reads as 150.
bool parseDecimal(std::string_view text, double& out) {
  text = trimSpaces(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  // from_chars accepts "inf" and "nan"; scripts have no such numbers.
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Trace: 1234.5 prints as "1.23450000000000e+03", giving mantissa "12345" and exponent 3, so four
// integer digits and "1234.5"; 0.00012 gives exponent -4 and "0.00012"; 1e15 gives "1E15".
std::string formatFloatGeneral(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.14e", value);  // d.dddddddddddddde[+-]xx: 15 significant digits
  std::string_view text(digits);
  const size_t ePos = text.find('e');
  const int exponent = std::atoi(digits + ePos + 1);
  std::string mantissa;  // the significant digits without the point, trailing zeros removed
  bool negative = text.front() == '-';
  for (size_t i = negative ? 1 : 0; i < ePos; ++i)
    if (text[i] != '.') mantissa += text[i];
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string out = negative ? "-" : "";
  // Scientific form is used below 1e-5 and from 1e15 up, where fifteen significant digits can no
  // longer show every integer digit.
  if (exponent < -5 || exponent >= 15) {
    out += mantissa[0];
    if (mantissa.size() > 1) out += "." + mantissa.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  } else {
    const auto intDigits = static_cast<size_t>(exponent) + 1;
    // When the digits run out before the point, zeros pad the integer part: 1.5e3 has mantissa
    // "15" and prints "1500".
    if (mantissa.size() <= intDigits) {
      out += mantissa + std::string(intDigits - mantissa.size(), '0');
    } else {
      out += mantissa.substr(0, intDigits) + "." + mantissa.substr(intDigits);
    }
  }
  return out;
}

// Magnitudes beyond 1e9 days, and non-finite values, print as plain numbers. Trace: 25569.75 gives
// "01.01.1970 18:00:00".
std::string formatDateValue(double days) {
  if (!std::isfinite(days) || std::fabs(days) > 1e9) return formatFloatGeneral(days);
  // The whole part names the day, truncated toward zero as the date built-ins do before the epoch.
  const double whole = std::trunc(days);
  int64_t year = 0;
  unsigned month = 0, day = 0;
  civilFromDays(static_cast<int64_t>(whole), year, month, day);
  char dateText[48];
  std::snprintf(dateText, sizeof dateText, "%02u.%02u.%04lld", day, month, static_cast<long long>(year));
  std::string out = dateText;
  // Dates before the epoch keep the time of day as a positive fraction, as the date built-ins do.
  const double fraction = std::fabs(days - std::trunc(days));
  auto seconds = static_cast<int64_t>(std::llround(fraction * 86400.0));
  // A fraction just under one can round to 86400 seconds; it is held at 23:59:59 so the day shown
  // never changes.
  if (seconds >= 86400) seconds = 86399;
  if (seconds > 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    out += buffer;
  }
  return out;
}

// Strings try integer text, then decimal, then TRUE/FALSE: "$10" gives 16, "12.6" gives 13, "true"
// gives -1.
int32_t ScriptValue::toInteger() const {
  switch (kind_) {
    case ValueKind::Empty:
      return 0;
    case ValueKind::Integer:
      return intValue();
    case ValueKind::Boolean:
      return boolValue() ? -1 : 0;
    case ValueKind::WideInteger:
    case ValueKind::ElementRef:
      // Wide values outside 32 bits raise code 5 instead of being truncated.
      if (int_ < INT32_MIN || int_ > INT32_MAX) throw ScriptError("Range check error", 5);
      return static_cast<int32_t>(int_);
    case ValueKind::Float:
    case ValueKind::Date:
      return roundToInteger(float_);
    case ValueKind::String: {
      int64_t whole = 0;
      if (parseIntegerText(text_, whole)) {
        if (whole < INT32_MIN || whole > INT32_MAX) throw ScriptError("Range check error", 5);
        return static_cast<int32_t>(whole);
      }
      double number = 0;
      if (parseDecimal(text_, number)) return roundToInteger(number);
      bool flag = false;
      if (parseBooleanText(text_, flag)) return flag ? -1 : 0;
      conversionFailed(*this, "Integer");
    }
  }
  return 0;
}

// Integer kinds return the stored 64-bit value with no range check; other kinds round or fall back
// to toInteger.
int64_t ScriptValue::toWideInteger() const {
  switch (kind_) {
    case ValueKind::WideInteger:
    case ValueKind::ElementRef:
    case ValueKind::Integer:
      return int_;
    case ValueKind::Float:
    case ValueKind::Date: {
      if (!std::isfinite(float_)) throw ScriptError("Invalid floating point operation", 5);
      const double rounded = std::nearbyint(float_);
      // The upper bound is exclusive because 2^63 is exactly representable as a double but not as
      // an int64.
      if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        throw ScriptError("Range check error", 5);
      return static_cast<int64_t>(rounded);
    }
    case ValueKind::String: {
      int64_t whole = 0;
      if (parseIntegerText(text_, whole)) return whole;
      // Texts that are not integers go through toFloat and then rounding, so "1e3" gives 1000; an
      // unreadable text raises with target "Double".
      return ScriptValue::real(toFloat()).toWideInteger();
    }
    default:
      return toInteger();
  }
}

double ScriptValue::toFloat() const {
  switch (kind_) {
    case ValueKind::Empty:
      return 0.0;
    case ValueKind::Integer:
    case ValueKind::WideInteger:
      return static_cast<double>(int_);
    case ValueKind::ElementRef:
      return static_cast<double>(elementValue());
    case ValueKind::Boolean:
      return boolValue() ? -1.0 : 0.0;
    case ValueKind::Float:
    case ValueKind::Date:
      return float_;
    case ValueKind::String: {
      double number = 0;
      // Decimal is tried first here; "$1F" fails its character filter and is then read as hex 31.
      if (parseDecimal(text_, number)) return number;
      int64_t whole = 0;
      if (parseIntegerText(text_, whole)) return static_cast<double>(whole);
      bool flag = false;
      if (parseBooleanText(text_, flag)) return flag ? -1.0 : 0.0;
      conversionFailed(*this, "Double");
    }
  }
  return 0.0;
}

// Booleans print as "True"/"False" and numbers always use "." whatever the locale.
std::string ScriptValue::toText() const {
  switch (kind_) {
    case ValueKind::Empty:
      return {};
    case ValueKind::Integer:
    case ValueKind::WideInteger:
      return std::to_string(int_);
    case ValueKind::ElementRef:
      return std::to_string(elementValue());
    case ValueKind::Boolean:
      return boolValue() ? "True" : "False";
    case ValueKind::Float:
      return formatFloatGeneral(float_);
    case ValueKind::Date:
      return formatDateValue(float_);
    case ValueKind::String:
      return text_;
  }
  return {};
}

// Strings try TRUE/FALSE, then decimal, then integer text, so "0.0" and "$0" are false; Integer,
// WideInteger and ElementRef fall to the default and test the stored integer against zero.
bool ScriptValue::toBoolean() const {
  switch (kind_) {
    case ValueKind::Empty:
      return false;
    case ValueKind::Boolean:
      return boolValue();
    case ValueKind::Float:
    case ValueKind::Date:
      return float_ != 0.0;
    case ValueKind::String: {
      bool flag = false;
      if (parseBooleanText(text_, flag)) return flag;
      double number = 0;
      if (parseDecimal(text_, number)) return number != 0.0;
      int64_t whole = 0;
      if (parseIntegerText(text_, whole)) return whole != 0;
      conversionFailed(*this, "Boolean");
    }
    default:
      return int_ != 0;
  }
}

}  // namespace lu

// One printf-style conversion of the `Format` built-in. Integers and floats go through the C library with a
// spec we rebuild ourselves (never the script's text), so no script can reach a dangerous conversion.
// Decisions: hexadecimal digits are upper case; "n" and "m" are fixed notation with "," thousands
// separators and 2 decimals by default; "u", "x" and "p" show a negative 32-bit value as its unsigned form.
#include "script/builtins_printf.h"

#include <cctype>
#include <cmath>

#include "base/log.h"

namespace lu {
namespace {

struct ConversionSpec {
  bool leftAlign = false;
  int width = 0;
  int precision = -1;  // -1: none given
  char letter = 0;     // lower case
};

// Reads a digit run at at, moving past all of it; accumulation stops once past kMaxFormatWidth, so
// "99999" yields 1024 without overflow. No digit gives none.
std::optional<int> readNumber(std::string_view spec, size_t& at) {
  if (at >= spec.size() || !std::isdigit(static_cast<unsigned char>(spec[at]))) return std::nullopt;
  int value = 0;
  while (at < spec.size() && std::isdigit(static_cast<unsigned char>(spec[at]))) {
    if (value <= kMaxFormatWidth) value = value * 10 + (spec[at] - '0');
    ++at;
  }
  return value > kMaxFormatWidth ? kMaxFormatWidth : value;
}

// Only "-" is a flag: "%+d" is rejected, while "%05d" reads 05 as width 5 and pads with spaces. A
// "." needs digits after it, and exactly one character must follow, lower-cased so "%D" acts as
// "%d".
std::optional<ConversionSpec> parseSpec(std::string_view spec) {
  if (spec.size() < 2 || spec[0] != '%') return std::nullopt;
  ConversionSpec parsed;
  size_t at = 1;
  if (spec[at] == '-') {
    parsed.leftAlign = true;
    ++at;
  }
  if (const auto width = readNumber(spec, at)) parsed.width = *width;
  if (at < spec.size() && spec[at] == '.') {
    ++at;
    const auto precision = readNumber(spec, at);
    if (!precision) return std::nullopt;
    parsed.precision = *precision;
  }
  if (at + 1 != spec.size()) return std::nullopt;
  parsed.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(spec[at])));
  return parsed;
}

// Width is a minimum and never cuts: "42" at width 5 gives "   42", or "42   " when left-aligned.
std::string pad(std::string text, const ConversionSpec& spec) {
  const auto width = static_cast<size_t>(spec.width);
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return spec.leftAlign ? text + fill : fill + text;
}

// The value as the unsigned number a register of its size would hold.
uint64_t unsignedForm(int64_t value) {
  // -1 becomes 4294967295 (FFFFFFFF); values below INT32_MIN keep their 64-bit form.
  if (value >= INT32_MIN && value < 0) return static_cast<uint32_t>(static_cast<int32_t>(value));
  return static_cast<uint64_t>(value);
}

// Prints in fixed notation, then puts a "," before each digit whose distance to the "." is a
// multiple of three: 1234567.891 at precision 2 gives "1234567.89", then "1,234,567.89"; a "-"
// sign is skipped, and at precision 0 the integer part runs to the end.
std::string withThousands(double value, int precision) {
  const std::string digits = strFormat("%.*f", precision, value);
  const size_t intStart = !digits.empty() && digits[0] == '-' ? 1 : 0;
  size_t intEnd = digits.find('.');
  if (intEnd == std::string::npos) intEnd = digits.size();
  std::string out = digits.substr(0, intStart);
  for (size_t at = intStart; at < intEnd; ++at) {
    if (at > intStart && (intEnd - at) % 3 == 0) out += ',';
    out += digits[at];
  }
  out += digits.substr(intEnd);
  return out;
}

}  // namespace

std::optional<std::string> formatConversion(std::string_view spec, const FormatArgument& argument) {
  // "%%d" gives "%d", the text after "%%" kept unparsed.
  if (spec.size() >= 2 && spec[0] == '%' && spec[1] == '%') return "%" + std::string(spec.substr(2));
  const auto parsed = parseSpec(spec);
  if (!parsed) return std::nullopt;
  const int precision = parsed->precision;
  switch (parsed->letter) {
    // Precision here is the minimum digit count, default 1, so "%.3d" of 7 gives "007"; the
    // pattern is built here and only the clamped numbers come from the script.
    case 'd':
      if (!argument.integer) return std::nullopt;
      return pad(
          strFormat("%.*lld", precision < 0 ? 1 : precision, static_cast<long long>(*argument.integer)),
          *parsed);
    case 'u':
      if (!argument.integer) return std::nullopt;
      return pad(strFormat("%.*llu", precision < 0 ? 1 : precision,
                           static_cast<unsigned long long>(unsignedForm(*argument.integer))),
                 *parsed);
    case 'x':
      if (!argument.integer) return std::nullopt;
      return pad(strFormat("%.*llX", precision < 0 ? 1 : precision,
                           static_cast<unsigned long long>(unsignedForm(*argument.integer))),
                 *parsed);
    // Always at least 8 upper-case hexadecimal digits, precision ignored: 255 gives "000000FF".
    case 'p':
      if (!argument.integer) return std::nullopt;
      return pad(strFormat("%08llX", static_cast<unsigned long long>(unsignedForm(*argument.integer))),
                 *parsed);
    case 'e':
    case 'f':
    case 'g': {
      if (!argument.number) return std::nullopt;
      const char* pattern = parsed->letter == 'e' ? "%.*e" : parsed->letter == 'f' ? "%.*f" : "%.*g";
      return pad(strFormat(pattern, precision < 0 ? 6 : precision, *argument.number), *parsed);
    }
    case 'n':
    case 'm':
      if (!argument.number || !std::isfinite(*argument.number)) return std::nullopt;
      return pad(withThousands(*argument.number, precision < 0 ? 2 : precision), *parsed);
    // Any argument has a text; precision cuts it to that many bytes before padding, so "%.2s" of
    // "hello" gives "he".
    case 's': {
      std::string text = argument.text;
      if (precision >= 0 && text.size() > static_cast<size_t>(precision))
        text.resize(static_cast<size_t>(precision));
      return pad(std::move(text), *parsed);
    }
    // Other letters, such as "c" or "i", return none, and formatOne then raises
    // kFormatIncompatible.
    default:
      return std::nullopt;
  }
}

}  // namespace lu

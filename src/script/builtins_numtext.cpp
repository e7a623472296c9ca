// Number texts of the script built-ins. Parsing goes through std::from_chars so that the result never
// depends on the process locale.
#include "script/builtins_numtext.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/log.h"

namespace lu {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 0 to 15 for a hexadecimal digit of either case; -1 makes integerFromText reject the whole text.
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Checks the shape by hand, tracking where the text stops fitting, and only then lets from_chars
// compute the value.
DecimalScan scanDecimal(std::string_view text) {
  DecimalScan scan;
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  const size_t numberStart = at;
  // Zeroes the value and reports the 0-based index as a 1-based position: "12x" stops at index 2
  // and reports 3; "1e" runs out at 2, its length + 1.
  const auto failAt = [&scan](size_t index) {
    scan.value = 0.0;
    scan.errorPosition = index + 1;
    return scan;
  };
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t mantissaDigits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++mantissaDigits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return failAt(at);
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t exponentDigits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++exponentDigits;
    if (exponentDigits == 0) return failAt(at);
  }
  // Trailing spaces are not skipped: "5 " fails at position 2.
  if (at < text.size()) return failAt(at);

  // from_chars takes no leading "+".
  size_t parseStart = numberStart;
  if (text[parseStart] == '+') ++parseStart;
  double value = 0.0;
  const char* first = text.data() + parseStart;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  // A value too large for a double, such as "  1e999", fails at its first character after the
  // spaces, position 3.
  if (error != std::errc() || end != last || !std::isfinite(value)) return failAt(numberStart);
  scan.value = value;
  return scan;
}

// The sign precedes any hexadecimal prefix, so "-$10" is -16; an empty text, a bare sign or
// prefix, or any other character, trailing spaces included, gives 0.
int32_t integerFromText(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  bool hex = false;
  if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
    hex = true;
    ++at;
  } else if (text.size() - at >= 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
    hex = true;
    at += 2;
  }
  if (at == text.size()) return 0;
  uint64_t magnitude = 0;
  // Negatives allow one more so "-2147483648" fits; checking after each digit keeps the magnitude
  // far inside 64 bits.
  const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
  for (; at < text.size(); ++at) {
    const int digit = hex ? hexDigitValue(text[at]) : (isDigit(text[at]) ? text[at] - '0' : -1);
    if (digit < 0) return 0;
    magnitude = magnitude * (hex ? 16u : 10u) + static_cast<uint64_t>(digit);
    if (magnitude > limit) return 0;
  }
  // Hexadecimal texts fill a 32-bit register: $FFFFFFFF is -1.
  const auto wrapped = static_cast<int64_t>(hex ? static_cast<int64_t>(static_cast<int32_t>(magnitude))
                                                : static_cast<int64_t>(magnitude));
  // "$FFFFFFFF" reads 4294967295 and becomes -1 through int32_t.
  return static_cast<int32_t>(negative ? -wrapped : wrapped);
}

std::string fixedFloatText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  std::string text = strFormat("%.15f", value);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

}  // namespace lu

// Number texts of the script built-ins: the decimal scanner behind `Val` and `StrToFloat` (with the 1-based
// position of the first character that does not fit), the integer reader of `StrToInt` and the fixed
// notation of `FloatToStr`. Used by builtins_string.cpp; independent of script values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lu {

struct DecimalScan {
  double value = 0.0;
  // 0 when the whole text is a number; else the 1-based position of the first character that does not fit
  // (the length + 1 when the text ends before the number is complete).
  size_t errorPosition = 0;
};

// Leading spaces, an optional sign, digits with an optional "." and fraction (at least one digit in all),
// an optional exponent "E" or "e" with optional sign and digits; nothing may follow. A number too large for
// a float fails at its first character.
DecimalScan scanDecimal(std::string_view text);

// Optional spaces and sign, then decimal digits, or hexadecimal digits after "$", "x" or "0x" (hexadecimal
// up to FFFFFFFF, wrapping to negative like a 32-bit register). 0 for any text that is not such an integer.
int32_t integerFromText(std::string_view text);

// Fixed notation with 15 decimals, trailing zeros and a final "." removed (2.5, -3, 0.25); never "-0".
std::string fixedFloatText(double value);

}  // namespace lu

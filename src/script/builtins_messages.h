// The messages the general built-ins raise, each written once. The interpreter shows them after
// "Invalid parameters, function NAME : ". Used by the builtins_*.cpp families.
#pragma once

namespace lu::builtin_messages {

inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kInvalidFloatText = "'%s' is not a valid floating point value";
inline constexpr const char* kInvalidDateText = "'%s' is not a valid date";
inline constexpr const char* kInvalidTimeText = "'%s' is not a valid time";
inline constexpr const char* kInvalidDateEncode = "Invalid argument to date encode";
inline constexpr const char* kInvalidTimeEncode = "Invalid argument to time encode";
inline constexpr const char* kNoCalendarDate = "Invalid date value";
inline constexpr const char* kInvalidFloatOperation = "Invalid floating point operation";
inline constexpr const char* kIntegerOverflow = "Integer overflow";
inline constexpr const char* kFormatIncompatible = "Format '%s' invalid or incompatible with argument";

}  // namespace lu::builtin_messages

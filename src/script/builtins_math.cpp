// The mathematics built-ins: rounding (Abs, Int, Frac, Round, Trunc, Ceil, Floor, Sign), the float
// functions (Sin ... Sqrt, Sqr, IntPower), integer Mod, and Random from the program's one generator.
// A float function whose result is not a finite number (a domain error or an overflow) fails the call.
#include <cmath>

#include "base/random.h"
#include "script/builtins_families.h"
#include "script/builtins_messages.h"
#include "script/builtins_table.h"
#include "script/scriptor.h"

namespace lu {
namespace {

namespace msg = builtin_messages;

double requireFinite(double value) {
  if (!std::isfinite(value)) throw ScriptError(msg::kInvalidFloatOperation);
  return value;
}

// A whole float as an integer: 32-bit when it fits, else 64-bit; beyond that the call fails.
ScriptValue wholeNumber(double whole) {
  if (!(whole > -9223372036854775808.0 && whole < 9223372036854775808.0))
    throw ScriptError(msg::kIntegerOverflow);
  const auto wide = static_cast<int64_t>(whole);
  if (wide >= INT32_MIN && wide <= INT32_MAX) return ScriptValue::integer(static_cast<int32_t>(wide));
  return ScriptValue::wideInteger(wide);
}

template <double (*Whole)(double)>
bool builtinWhole(BuiltinCall& call) {
  call.setResult(wholeNumber(Whole(call.number(0))));
  return true;
}

// Halves to even whatever the floating-point rounding mode: remainder() always picks the even quotient.
double roundHalfEven(double value) { return value - std::remainder(value, 1.0); }
double truncValue(double value) { return std::trunc(value); }
double ceilValue(double value) { return std::ceil(value); }
double floorValue(double value) { return std::floor(value); }

bool builtinAbs(BuiltinCall& call) {
  call.setResult(ScriptValue::real(std::fabs(call.number(0))));
  return true;
}

bool builtinInt(BuiltinCall& call) {
  const double whole = std::trunc(call.number(0));
  if (!(whole > -9223372036854775808.0 && whole < 9223372036854775808.0))
    throw ScriptError(msg::kIntegerOverflow);
  call.setResult(ScriptValue::wideInteger(static_cast<int64_t>(whole)));
  return true;
}

bool builtinFrac(BuiltinCall& call) {
  const double value = requireFinite(call.number(0));
  call.setResult(ScriptValue::real(value - std::trunc(value)));
  return true;
}

template <double (*Function)(double)>
bool builtinFloatFunction(BuiltinCall& call) {
  const double argument = requireFinite(call.number(0));
  call.setResult(ScriptValue::real(requireFinite(Function(argument))));
  return true;
}

double sinValue(double x) { return std::sin(x); }
double cosValue(double x) { return std::cos(x); }
double tanValue(double x) { return std::tan(x); }
double arcSinValue(double x) { return std::asin(x); }
double arcCosValue(double x) { return std::acos(x); }
double arcTanValue(double x) { return std::atan(x); }
double expValue(double x) { return std::exp(x); }
double lnValue(double x) { return x > 0.0 ? std::log(x) : NAN; }
double sqrtValue(double x) { return std::sqrt(x); }
double sqrValue(double x) { return x * x; }

// IntPower(X, N)
bool builtinIntPower(BuiltinCall& call) {
  const double base = requireFinite(call.number(0));
  const int64_t exponent = call.truncated(1);
  if (exponent < INT32_MIN || exponent > INT32_MAX) throw ScriptError(msg::kIntegerOverflow);
  call.setResult(ScriptValue::real(requireFinite(std::pow(base, static_cast<double>(exponent)))));
  return true;
}

bool builtinSign(BuiltinCall& call) {
  const int32_t value = call.integer(0);
  call.setResult(ScriptValue::integer(value > 0 ? 1 : value < 0 ? -1 : 0));
  return true;
}

// Mod(A, B): the remainder has the sign of A.
bool builtinMod(BuiltinCall& call) {
  const int32_t dividend = call.integer(0);
  const int32_t divisor = call.integer(1);
  if (divisor == 0) throw ScriptError(msg::kDivisionByZero);
  // INT32_MIN % -1 overflows in C++; its remainder is 0.
  call.setResult(ScriptValue::integer(divisor == -1 ? 0 : dividend % divisor));
  return true;
}

bool builtinRandom(BuiltinCall& call) {
  call.setResult(ScriptValue::integer(call.scriptor().Host().Random().nextBelow(call.integer(0))));
  return true;
}

constexpr BuiltinRow kMathRows[] = {
    {"Abs", builtinAbs, 1, 1},
    {"Int", builtinInt, 1, 1},
    {"Frac", builtinFrac, 1, 1},
    {"Round", builtinWhole<roundHalfEven>, 1, 1},
    {"Trunc", builtinWhole<truncValue>, 1, 1},
    {"Ceil", builtinWhole<ceilValue>, 1, 1},
    {"Floor", builtinWhole<floorValue>, 1, 1},
    {"Sin", builtinFloatFunction<sinValue>, 1, 1},
    {"Cos", builtinFloatFunction<cosValue>, 1, 1},
    {"Tan", builtinFloatFunction<tanValue>, 1, 1},
    {"ArcSin", builtinFloatFunction<arcSinValue>, 1, 1},
    {"ArcCos", builtinFloatFunction<arcCosValue>, 1, 1},
    {"ArcTan", builtinFloatFunction<arcTanValue>, 1, 1},
    {"Exp", builtinFloatFunction<expValue>, 1, 1},
    {"Ln", builtinFloatFunction<lnValue>, 1, 1},
    {"Sqrt", builtinFloatFunction<sqrtValue>, 1, 1},
    {"Sqr", builtinFloatFunction<sqrValue>, 1, 1},
    {"IntPower", builtinIntPower, 2, 2},
    {"Sign", builtinSign, 1, 1},
    {"Mod", builtinMod, 2, 2},
    {"Random", builtinRandom, 1, 1},
};

}  // namespace

std::span<const BuiltinRow> mathBuiltinRows() { return kMathRows; }

}  // namespace lu

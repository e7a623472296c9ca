// Operator tables of script values. The operand kinds choose the operation: two texts concatenate, integers
// stay integers while the result fits 32 bits, wide integers use 64 bits, dates add days, booleans and texts
// do boolean logic, everything else is floating. Division is always floating.
#include "script/value_ops.h"

#include <cmath>
#include <cstring>

#include "script/lexer.h"

namespace lu {

namespace {

enum class Operation { Concat, Floating, Int32, Int64, Date, BooleanLogic };

bool integerLike(ValueKind k) {
  return k == ValueKind::Integer || k == ValueKind::Boolean || k == ValueKind::Empty;
}
bool wideLike(ValueKind k) { return k == ValueKind::WideInteger || k == ValueKind::ElementRef; }

// The operation of "+", "-", "*" (arithmetic) or AND, OR, XOR (logic) for two operand kinds.
Operation operationFor(ValueKind a, ValueKind b, bool logic) {
  using K = ValueKind;
  // Date and float operands are checked before text, so "2" + 1.5 is floating and a date with a
  // text is date arithmetic; the text then goes through toFloat, which throws when it is not
  // numeric. Under a logic operator, dates and floats give Int32, which rounds both operands with
  // toInteger.
  if (a == K::Date || b == K::Date) return logic ? Operation::Int32 : Operation::Date;
  if (a == K::Float || b == K::Float) return logic ? Operation::Int32 : Operation::Floating;
  const bool aText = a == K::String, bText = b == K::String;
  if (aText || bText) {
    const K other = aText ? b : a;
    // Text with text or empty concatenates only for "+"; arithmetic breaks out to its floating
    // fallback for "-" and "*", so "7" - "2" gives 5.0.
    if (other == K::String || other == K::Empty) return logic ? Operation::Int32 : Operation::Concat;
    // Text with a boolean adds as numbers but combines as truth values under AND, OR and XOR.
    if (other == K::Boolean) return logic ? Operation::BooleanLogic : Operation::Floating;
    return logic ? Operation::Int32 : Operation::Floating;
  }
  // Two booleans, or a boolean and an empty, add as floating: TRUE + TRUE goes through toFloat
  // rather than staying boolean.
  if ((a == K::Boolean && (b == K::Boolean || b == K::Empty)) || (b == K::Boolean && a == K::Empty))
    return logic ? Operation::BooleanLogic : Operation::Floating;
  // A wide integer or element reference on either side lifts the whole operation to 64 bits.
  if (wideLike(a) || wideLike(b)) return Operation::Int64;
  return Operation::Int32;
}

// Infinite and NaN results throw with code 5, so no operator ever stores them as values.
ScriptValue checkedFloat(double value) {
  if (!std::isfinite(value)) throw ScriptError("Floating point overflow", 5);
  return ScriptValue::real(value);
}

// Each case returns on success or breaks to the floating computation at the end, which also covers
// Floating and BooleanLogic.
ScriptValue arithmetic(int op, Operation operation, const ScriptValue& left, const ScriptValue& right) {
  switch (operation) {
    case Operation::Concat:
      if (op == tkPlus) return ScriptValue::string(left.toText() + right.toText());
      break;
    case Operation::Int32: {
      // Both operands fit 32 bits, so their 64-bit sum, difference or product cannot overflow. For
      // example, 2147483647 + 1 = 2147483648 is out of range and is redone as 2147483648.0.
      const int64_t a = left.toInteger(), b = right.toInteger();
      const int64_t r = op == tkPlus ? a + b : op == tkMinus ? a - b : a * b;
      if (r >= INT32_MIN && r <= INT32_MAX) return ScriptValue::integer(static_cast<int32_t>(r));
      break;  // computed again as floating
    }
    case Operation::Int64: {
      const int64_t a = left.toWideInteger(), b = right.toWideInteger();
      int64_t r = 0;
      // An overflowed 64-bit result is not wrapped; it is redone in floating.
      const bool overflow = op == tkPlus    ? __builtin_add_overflow(a, b, &r)
                            : op == tkMinus ? __builtin_sub_overflow(a, b, &r)
                                            : __builtin_mul_overflow(a, b, &r);
      if (!overflow) return ScriptValue::wideInteger(r);
      break;
    }
    case Operation::Date: {
      const double a = left.toFloat(), b = right.toFloat();
      // Date plus number, in either order, is a date.
      if (op == tkPlus) return ScriptValue::date(checkedFloat(a + b).floatValue());
      if (op == tkMinus) {
        // Date minus date is a plain float count of days (10.5 - 3.0 gives 7.5). Date minus number
        // stays a date. "*" on dates falls through to floating.
        if (left.kind() == ValueKind::Date && right.kind() == ValueKind::Date) return checkedFloat(a - b);
        return ScriptValue::date(checkedFloat(a - b).floatValue());
      }
      break;
    }
    default:
      break;
  }
  const double a = left.toFloat(), b = right.toFloat();
  return checkedFloat(op == tkPlus ? a + b : op == tkMinus ? a - b : a * b);
}

// BooleanLogic gives a boolean, with XOR as inequality. Every other operation is bitwise: in 64
// bits for Int64, otherwise in 32 bits after toInteger, which throws outside that range.
ScriptValue logic(int op, Operation operation, const ScriptValue& left, const ScriptValue& right) {
  if (operation == Operation::BooleanLogic) {
    const bool a = left.toBoolean(), b = right.toBoolean();
    return ScriptValue::boolean(op == tkAnd ? (a && b) : op == tkOr ? (a || b) : (a != b));
  }
  if (operation == Operation::Int64) {
    const int64_t a = left.toWideInteger(), b = right.toWideInteger();
    return ScriptValue::wideInteger(op == tkAnd ? (a & b) : op == tkOr ? (a | b) : (a ^ b));
  }
  const int32_t a = left.toInteger(), b = right.toInteger();
  return ScriptValue::integer(op == tkAnd ? (a & b) : op == tkOr ? (a | b) : (a ^ b));
}

int sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// memcmp orders bytes as unsigned, so Windows-1251 letters above 0x7F sort after ASCII. On a
// common prefix the shorter text is less: "AB" < "ABC".
int compareText(const std::string& a, const std::string& b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c < 0 ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool exactInteger(ValueKind k) { return integerLike(k) || wideLike(k); }

}  // namespace

// Text rules come first: text against text or empty compares bytes, against a boolean compares
// truth, and against any other kind compares numerically.
int compareValues(const ScriptValue& left, const ScriptValue& right) {
  using K = ValueKind;
  const K a = left.kind(), b = right.kind();
  if (a == K::String || b == K::String) {
    const K other = a == K::String ? b : a;
    if (other == K::String || other == K::Empty) return compareText(left.toText(), right.toText());
    if (other == K::Boolean) return static_cast<int>(left.toBoolean()) - static_cast<int>(right.toBoolean());
    return sign(left.toFloat() - right.toFloat());
  }
  if (a == K::Boolean && b == K::Boolean)
    return static_cast<int>(left.boolValue()) - static_cast<int>(right.boolValue());
  // Integers compare in 64 bits, so wide values that doubles cannot tell apart still differ, e.g.
  // 2^53 + 1 against 2^53.
  if (exactInteger(a) && exactInteger(b)) {
    const int64_t x = left.toWideInteger(), y = right.toWideInteger();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  const double x = left.toFloat(), y = right.toFloat();
  return x < y ? -1 : x > y ? 1 : 0;
}

ScriptValue applyBinaryOperator(int op, const ScriptValue& left, const ScriptValue& right) {
  switch (op) {
    case tkEqual:
      return ScriptValue::boolean(compareValues(left, right) == 0);
    case tkNotEqual:
      return ScriptValue::boolean(compareValues(left, right) != 0);
    case tkGreater:
      return ScriptValue::boolean(compareValues(left, right) > 0);
    case tkLess:
      return ScriptValue::boolean(compareValues(left, right) < 0);
    case tkGreaterEqual:
      return ScriptValue::boolean(compareValues(left, right) >= 0);
    case tkLessEqual:
      return ScriptValue::boolean(compareValues(left, right) <= 0);
    case tkPlus:
    case tkMinus:
    case tkStar:
      return arithmetic(op, operationFor(left.kind(), right.kind(), false), left, right);
    case tkSlash: {
      // The zero check comes before dividing, so 1 / 0 throws instead of producing an infinity.
      const double divisor = right.toFloat();
      if (divisor == 0.0) throw ScriptError("Floating point division by zero", 5);
      return checkedFloat(left.toFloat() / divisor);
    }
    case tkCaret: {
      // Base and exponent are narrowed to single precision before pow, so the result carries their
      // float rounding.
      const auto base = static_cast<float>(left.toFloat());
      const auto exponent = static_cast<float>(right.toFloat());
      return checkedFloat(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
    }
    case tkShl:
    case tkShr: {
      // The count is masked to 0-31, so a shift by 33 acts as a shift by 1. SHR is logical: -8 SHR
      // 1 gives 2147483644.
      const auto value = static_cast<uint32_t>(left.toInteger());
      const auto count = static_cast<uint32_t>(right.toInteger()) & 31u;
      return ScriptValue::integer(static_cast<int32_t>(op == tkShl ? value << count : value >> count));
    }
    case tkAnd:
    case tkOr:
    case tkXor:
      return logic(op, operationFor(left.kind(), right.kind(), true), left, right);
    default:
      throw ScriptError("Invalid operator", 5);
  }
}

ScriptValue applyPrefixOperator(int op, const ScriptValue& value) {
  switch (op) {
    case tkMinus:
      switch (value.kind()) {
        case ValueKind::Integer:
          // -INT32_MIN does not fit 32 bits, so it becomes the float 2147483648.0. The 64-bit case
          // below does the same at INT64_MIN.
          if (value.intValue() == INT32_MIN) return ScriptValue::real(2147483648.0);
          return ScriptValue::integer(-value.intValue());
        case ValueKind::WideInteger:
        case ValueKind::ElementRef:
          if (value.wideValue() == INT64_MIN) return ScriptValue::real(9223372036854775808.0);
          return ScriptValue::wideInteger(-value.wideValue());
        case ValueKind::Date:
          return ScriptValue::date(-value.floatValue());
        case ValueKind::Boolean:
          return ScriptValue::integer(value.boolValue() ? 1 : 0);
        // Negating an empty value gives integer 0.
        case ValueKind::Empty:
          return ScriptValue::integer(0);
        default:
          // Floats and texts are negated as floating; a non-numeric text throws from toFloat.
          return ScriptValue::real(-value.toFloat());
      }
    case tkNot:
      // NOT is a truth test through compareValues against integer 0: NOT 0 gives 1 and NOT 5 gives
      // 0.
      return ScriptValue::integer(compareValues(value, ScriptValue::integer(0)) == 0 ? 1 : 0);
    default:
      // Any other prefix, "+" included, returns the value unchanged.
      return value;
  }
}

}  // namespace lu

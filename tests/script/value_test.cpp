// Conversions of script values and the operator tables by operand kind.
#include <gtest/gtest.h>

#include <functional>

#include "script/lexer.h"
#include "script/value_ops.h"
#include "script_test_support.h"

namespace lu {
namespace {

using test::describeValue;

// toInteger rounds halves to even, so 0.5→0, 1.5→2, 2.5→2 and -1.5→-2, and dates round the same
// way (3.5→4). Strings are trimmed before parsing, and "$10" is read as hexadecimal 16. The
// boolean true gives -1, an empty value gives 0, and an element gives its handle number.
// 2147483647.0 is the largest float that still converts.
TEST(ScriptValue, ToIntegerRoundsHalvesToEven) {
  const struct {
    ScriptValue value;
    int32_t expected;
  } cases[] = {
      {ScriptValue::real(0.5), 0},        {ScriptValue::real(1.5), 2},
      {ScriptValue::real(2.5), 2},        {ScriptValue::real(-0.5), 0},
      {ScriptValue::real(-1.5), -2},      {ScriptValue::real(2.4999), 2},
      {ScriptValue::date(3.5), 4},        {ScriptValue::string("2.5"), 2},
      {ScriptValue::string(" 42 "), 42},  {ScriptValue::string("-7"), -7},
      {ScriptValue::string("$10"), 16},   {ScriptValue::boolean(true), -1},
      {ScriptValue::boolean(false), 0},   {ScriptValue(), 0},
      {ScriptValue::wideInteger(-5), -5}, {ScriptValue::real(2147483647.0), 2147483647},
      {ScriptValue::element(9), 9},
  };
  // describeValue labels each failing case, since the values themselves print nothing readable.
  for (const auto& c : cases) EXPECT_EQ(c.value.toInteger(), c.expected) << describeValue(c.value);
}

TEST(ScriptValue, FailedConversionsThrow) {
  // Each lambda discards its result and must throw ScriptError. 2147483648.0 is one past INT32_MAX
  // and -2147483649.0 is one below INT32_MIN. 1<<40 does not fit 32 bits. The other cases are
  // non-numeric, empty, trailing-junk, non-boolean and "nan" strings.
  const std::function<void()> failing[] = {
      [] { (void)ScriptValue::real(2147483648.0).toInteger(); },
      [] { (void)ScriptValue::real(-2147483649.0).toInteger(); },
      [] { (void)ScriptValue::string("abc").toInteger(); },
      [] { (void)ScriptValue::string("").toInteger(); },
      [] { (void)ScriptValue::string("1x").toFloat(); },
      [] { (void)ScriptValue::string("yes").toBoolean(); },
      [] { (void)ScriptValue::wideInteger(int64_t{1} << 40).toInteger(); },
      [] { (void)ScriptValue::string("nan").toFloat(); },
  };
  // The lambdas have no printable form, so the index identifies the failing case.
  for (size_t i = 0; i < std::size(failing); ++i) EXPECT_THROW(failing[i](), ScriptError) << "case " << i;
}

// Floats print with at most 15 significant digits, with no trailing ".0" and with an upper-case E
// exponent for very large or small values. Dates count days from 30.12.1899 and add the time only
// when there is a fraction: 2.75 is two days on, 01.01.1900, and 0.75 of 24 hours is 18:00:00. The
// hour is not zero-padded.
TEST(ScriptValue, ToTextAndBoolean) {
  const struct {
    ScriptValue value;
    const char* text;
  } texts[] = {
      {ScriptValue::integer(-12), "-12"},
      {ScriptValue::real(3.5), "3.5"},
      {ScriptValue::real(0.1), "0.1"},
      {ScriptValue::real(1.0 / 3), "0.333333333333333"},
      {ScriptValue::real(1e20), "1E20"},
      {ScriptValue::real(1.5e-7), "1.5E-7"},
      {ScriptValue::real(123456.0), "123456"},
      {ScriptValue::real(-0.25), "-0.25"},
      {ScriptValue(), ""},
      {ScriptValue::boolean(true), "True"},
      {ScriptValue::date(2.75), "01.01.1900 18:00:00"},
      {ScriptValue::date(0), "30.12.1899"},
      // Before the epoch the whole part still names the day and the fraction the time of day.
      {ScriptValue::date(-1.25), "29.12.1899 6:00:00"},
      {ScriptValue::date(-2.0), "28.12.1899"},
      {ScriptValue::wideInteger(int64_t{1} << 40), "1099511627776"},
  };
  for (const auto& c : texts) EXPECT_EQ(c.value.toText(), c.text) << describeValue(c.value);

  // toBoolean treats any non-zero number as true. The strings "true" and "FALSE" are matched
  // without regard to case. A numeric string such as "2" counts as a number, and an empty value is
  // false.
  const struct {
    ScriptValue value;
    bool expected;
  } flags[] = {
      {ScriptValue::integer(0), false},
      {ScriptValue::integer(-3), true},
      {ScriptValue::real(0.0), false},
      {ScriptValue::string("true"), true},
      {ScriptValue::string("FALSE"), false},
      {ScriptValue::string("2"), true},
      {ScriptValue(), false},
  };
  for (const auto& c : flags) EXPECT_EQ(c.value.toBoolean(), c.expected) << describeValue(c.value);
}

// Integer results that leave 32 bits are recomputed as floats. An empty operand acts as zero or as
// an empty string, and true counts as -1, so 2 + true = 1. Only string + string concatenates; any
// other string arithmetic gives a float. int64 stays int64, date ± integer stays a date, and date
// - date is a float. The shift count wraps at 32 (1 shl 33 = 2). shr is logical: -1 shr 28 = 15.
// AND on a float rounds it first, so 1.5 becomes 2 and 2 AND 3 = 2. String comparison is
// case-sensitive: "AB" < "Ab".
TEST(ScriptValue, OperatorsByOperandKind) {
  const ScriptValue i2 = ScriptValue::integer(2), i3 = ScriptValue::integer(3);
  const ScriptValue big = ScriptValue::integer(2147483647);
  const ScriptValue w = ScriptValue::wideInteger(10), f = ScriptValue::real(1.5), d = ScriptValue::date(100);
  const ScriptValue s7 = ScriptValue::string("7"), s1 = ScriptValue::string("1"), e;
  const ScriptValue t = ScriptValue::boolean(true), fl = ScriptValue::boolean(false);
  const struct {
    int op;
    ScriptValue left, right;
    const char* expected;
  } cases[] = {
      {tkPlus, i2, i3, "int 5"},
      {tkStar, big, i2, "float 4294967294"},  // leaves 32 bits: computed again as floating
      {tkMinus, i2, e, "int 2"},
      {tkPlus, i2, t, "int 1"},
      {tkPlus, s7, s1, "string 71"},
      {tkPlus, s7, e, "string 7"},
      {tkMinus, s7, s1, "float 6"},
      {tkPlus, s7, i2, "float 9"},
      {tkPlus, t, t, "float -2"},
      {tkPlus, w, i2, "int64 12"},
      {tkStar, w, f, "float 15"},
      {tkPlus, d, i2, "date 102"},
      {tkMinus, d, ScriptValue::date(40), "float 60"},
      {tkMinus, d, i2, "date 98"},
      {tkSlash, ScriptValue::integer(7), i2, "float 3.5"},
      {tkCaret, i2, i3, "float 8"},
      {tkShl, ScriptValue::integer(1), ScriptValue::integer(33), "int 2"},
      {tkShr, ScriptValue::integer(-1), ScriptValue::integer(28), "int 15"},
      {tkAnd, ScriptValue::integer(6), i3, "int 2"},
      {tkOr, ScriptValue::integer(6), i3, "int 7"},
      {tkXor, ScriptValue::integer(6), i3, "int 5"},
      {tkAnd, t, fl, "bool false"},
      {tkOr, t, e, "bool true"},
      {tkXor, ScriptValue::string("true"), t, "bool false"},
      {tkAnd, f, i3, "int 2"},
      {tkAnd, w, ScriptValue::integer(3), "int64 2"},
      {tkEqual, s7, ScriptValue::integer(7), "bool true"},
      {tkLess, ScriptValue::string("AB"), ScriptValue::string("Ab"), "bool true"},
      {tkEqual, ScriptValue::string("a"), ScriptValue::string("A"), "bool false"},
      {tkEqual, e, e, "bool true"},
      {tkEqual, ScriptValue::string("true"), t, "bool true"},
      {tkGreater, f, i2, "bool false"},
      {tkGreaterEqual, w, ScriptValue::real(10.0), "bool true"},
      {tkNotEqual, ScriptValue::element(4), ScriptValue::element(4), "bool false"},
  };
  // The message rebuilds the expression as left, operator text and right, so a mismatch shows
  // which pair failed.
  for (const auto& c : cases) {
    EXPECT_EQ(describeValue(applyBinaryOperator(c.op, c.left, c.right)), c.expected)
        << describeValue(c.left) << " " << kTokenTexts[c.op] << " " << describeValue(c.right);
  }
}

// Each case must throw ScriptError: a non-numeric string in a subtraction, division by zero, an
// AND operand of 1e12 that cannot fit 32 bits, ordering a non-numeric string against a number, and
// 1e300 * 1e300, whose product overflows.
TEST(ScriptValue, InvalidOperandsThrow) {
  const struct {
    int op;
    ScriptValue left, right;
  } cases[] = {
      {tkMinus, ScriptValue::string("A"), ScriptValue::integer(1)},
      {tkSlash, ScriptValue::integer(1), ScriptValue::integer(0)},
      {tkAnd, ScriptValue::real(1e12), ScriptValue::integer(1)},
      {tkLess, ScriptValue::string("x"), ScriptValue::integer(1)},
      {tkStar, ScriptValue::real(1e300), ScriptValue::real(1e300)},
  };
  for (const auto& c : cases) {
    EXPECT_THROW((void)applyBinaryOperator(c.op, c.left, c.right), ScriptError) << kTokenTexts[c.op];
  }
  // NOT on a string that is neither a number nor a boolean throws as well.
  EXPECT_THROW((void)applyPrefixOperator(tkNot, ScriptValue::string("X")), ScriptError);
}

// NOT is logical rather than bitwise and always yields an int: NOT 5 = 0, and NOT on a boolean
// gives 0 or 1. Negating INT32_MIN cannot fit 32 bits, so the result becomes float 2147483648.
// Unary minus converts the string "2.5" to a float, while unary plus returns a string unchanged.
TEST(ScriptValue, PrefixOperators) {
  const struct {
    int op;
    ScriptValue value;
    const char* expected;
  } cases[] = {
      {tkNot, ScriptValue::integer(0), "int 1"},
      {tkNot, ScriptValue::integer(5), "int 0"},
      {tkNot, ScriptValue::boolean(true), "int 0"},
      {tkNot, ScriptValue::boolean(false), "int 1"},
      {tkMinus, ScriptValue::integer(3), "int -3"},
      {tkMinus, ScriptValue::string("2.5"), "float -2.5"},
      {tkMinus, ScriptValue::integer(INT32_MIN), "float 2147483648"},
      {tkPlus, ScriptValue::string("x"), "string x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describeValue(applyPrefixOperator(c.op, c.value)), c.expected) << kTokenTexts[c.op];
}

}  // namespace
}  // namespace lu

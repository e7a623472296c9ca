// The built-ins that use the script's operator rules: Inc and Dec (write-back only for variables),
// Min and Max (one value kind for all arguments), Decode (the "=" comparison, with or without a default);
// and the registration of the whole set: every name present, argument counts refused in one place.
#include <cmath>

#include "builtins_harness.h"

namespace lu::testing {
namespace {

ScriptValue str(std::string text) { return ScriptValue::string(std::move(text)); }
ScriptValue num(int32_t value) { return ScriptValue::integer(value); }
ScriptValue flt(double value) { return ScriptValue::real(value); }

TEST(ScriptBuiltinsValues, IncAndDecWriteBackVariables) {
  struct StepCase {
    std::string name;
    std::vector<Arg> args;
    ScriptValue expected;  // the first argument after the call
  };
  const StepCase table[] = {
      {"Inc", {Var(I(5))}, num(6)},
      {"Dec", {Var(I(5))}, num(4)},
      {"Inc", {Var(I(5)), I(10)}, num(15)},
      {"Dec", {Var(I(5)), I(10)}, num(-5)},
      {"Inc", {Var(I(5)), F(2.5)}, flt(7.5)},
      {"Inc", {Var(I(INT32_MAX))}, flt(2147483648.0)},  // leaves 32 bits: computed again as floating
      {"Inc", {Var(S("7"))}, flt(8.0)},
      {"Inc", {Var(Arg{ScriptValue(), false})}, num(1)},
      // Not a variable: nothing is stored.
      {"Inc", {I(5)}, num(5)},
      {"Dec", {I(5), I(2)}, num(5)},
  };
  BuiltinHarness harness;
  for (const StepCase& c : table) {
    SCOPED_TRACE(c.name + " -> " + describe(c.expected));
    const Outcome outcome = harness.call(c.name, c.args);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(outcome.result.isEmpty());
    EXPECT_TRUE(outcome.args[0].value.sameAs(c.expected)) << describe(outcome.args[0].value);
  }
  runCallTable(harness, {
                            {"Inc", {}, kFails},
                            {"Inc", {Var(I(1)), I(1), I(1)}, kFails},
                            {"Dec", {Var(S("A"))}, kFails},
                        });
}

TEST(ScriptBuiltinsValues, MinMaxAndDecode) {
  BuiltinHarness harness;
  runCallTable(
      harness,
      {
          {"Max", {I(1), I(5), I(3)}, num(5)},
          {"Min", {I(1), I(5), I(3)}, num(1)},
          {"Max", {I(7)}, num(7)},
          {"Max", {I(1), F(2.5)}, kFails},
          {"Min", {F(2.5), I(1)}, kFails},
          {"Min", {I(1), W(1)}, kFails},
          {"Min", {S("B"), S("A")}, str("A")},
          {"Max", {S("a"), S("B")}, str("a")},  // bytes compare case-sensitively
          {"Min", {F(2.5), F(1.5), F(1.5)}, flt(1.5)},
          {"Max", {}, kFails},
          {"Decode", {I(2), I(1), S("one"), I(2), S("two"), S("other")}, str("two")},
          {"Decode", {I(9), I(1), S("one"), S("other")}, str("other")},
          {"Decode", {I(9), I(1), S("one")}, kFails},
          {"Decode", {I(1), I(1), S("one")}, str("one")},
          {"Decode", {I(2), F(2.0), S("float two"), S("x")}, str("float two")},
          {"Decode", {S("b"), S("a"), I(1), S("b"), I(2)}, num(2)},
          {"Decode", {S("abc"), I(1), S("one"), S("d")}, kFails},  // the text cannot compare as a number
          {"Decode", {I(1), I(1)}, kFails},
      });
  // The first of equal arguments wins: 0.0 and -0.0 are equal, the first one is kept.
  const Outcome zero = harness.call("Min", {F(0.0), F(-0.0)});
  ASSERT_TRUE(zero.ok);
  EXPECT_FALSE(std::signbit(zero.result.floatValue()));
}

TEST(ScriptBuiltinsValues, EveryBuiltinIsRegisteredOnce) {
  const char* const names[] = {
      "VAL",        "CHAR",
      "INTTOSTR",   "STRTOINT",
      "FLOATTOSTR", "STRTOFLOAT",
      "COPY",       "POSS",
      "LENGTH",     "DELLASTCHAR",
      "INSERT",     "DELETE",
      "TRIM",       "TRIMLEFT",
      "TRIMRIGHT",  "UPPERCASE",
      "LOWERCASE",  "FORMAT",
      "NOW",        "DATE",
      "TIME",       "DATETOSTR",
      "TIMETOSTR",  "STRTODATE",
      "STRTOTIME",  "FORMATDATETIME",
      "DAYOFWEEK",  "INCMONTH",
      "DECODEDATE", "DECODETIME",
      "ENCODEDATE", "ENCODETIME",
      "YEARDAYS",   "YEARFRAC",
      "ABS",        "INT",
      "FRAC",       "ROUND",
      "TRUNC",      "CEIL",
      "FLOOR",      "SIN",
      "COS",        "TAN",
      "ARCSIN",     "ARCCOS",
      "ARCTAN",     "EXP",
      "LN",         "SQRT",
      "SQR",        "INTPOWER",
      "SIGN",       "INC",
      "DEC",        "MIN",
      "MAX",        "MOD",
      "RANDOM",     "DECODE",
  };
  BuiltinHarness harness;
  for (const char* name : names) EXPECT_NE(harness.scriptor().Functions().Find(name), nullptr) << name;
  EXPECT_EQ(harness.scriptor().Functions().Count(), static_cast<int>(std::size(names)));
  // Registering again replaces the routines instead of adding entries.
  registerGeneralBuiltins(harness.scriptor().Functions());
  EXPECT_EQ(harness.scriptor().Functions().Count(), static_cast<int>(std::size(names)));
}

// Ten arguments are too many for every built-in with a fixed count; the routine is not even run
// (Inc with a value would otherwise succeed).
TEST(ScriptBuiltinsValues, ArgumentCountIsCheckedBeforeTheRoutine) {
  BuiltinHarness harness;
  const std::vector<Arg> tenArguments(10, I(1));
  for (const auto& entry : harness.scriptor().Functions().Entries()) {
    if (entry.name == "MIN" || entry.name == "MAX" || entry.name == "DECODE" || entry.name == "FORMAT")
      continue;
    SCOPED_TRACE(entry.name);
    EXPECT_FALSE(harness.call(entry.name, tenArguments).ok);
  }
}

}  // namespace
}  // namespace lu::testing

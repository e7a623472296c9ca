// The mathematics built-ins: rounding with halves to even, integer kinds of the results, float functions
// failing outside their domain, Mod's sign and division by zero, and Random's range and repeatability
// under a fixed seed of the program's generator.
#include <cmath>
#include <set>

#include "base/random.h"
#include "builtins_harness.h"

namespace lu::testing {
namespace {

// Expected values are built in a particular kind because runCallTable compares kind as well as
// value through sameAs, so num(2) and wide(2) are different expectations.
ScriptValue num(int32_t value) { return ScriptValue::integer(value); }
ScriptValue wide(int64_t value) { return ScriptValue::wideInteger(value); }
ScriptValue flt(double value) { return ScriptValue::real(value); }

// Round, Trunc, Ceil and Floor give an Integer when the result fits 32 bits and a wide integer
// beyond that (Round(3e9)), and fail past the 64-bit range. Int always answers wide, and Abs
// answers a float even for an integer argument. Halves go to the even neighbour: 2.5 to 2, 3.5 to
// 4, -2.5 to -2, 0.5 to 0. Sign rounds first, so 0.4 and -0.5 become 0 and give 0.
TEST(ScriptBuiltinsMath, RoundingAndIntegerKinds) {
  BuiltinHarness harness;
  runCallTable(harness, {
                            {"Abs", {I(-2)}, flt(2.0)},
                            {"Abs", {S("-1.5")}, flt(1.5)},
                            {"Abs", {S("x")}, kFails},
                            {"Int", {F(-2.7)}, wide(-2)},
                            {"Int", {F(2.7)}, wide(2)},
                            {"Int", {F(5e9)}, wide(5000000000)},
                            {"Int", {F(1e19)}, kFails},
                            {"Frac", {F(-2.75)}, flt(-0.75)},
                            {"Frac", {F(2.5)}, flt(0.5)},
                            {"Frac", {I(3)}, flt(0.0)},
                            {"Round", {F(2.5)}, num(2)},
                            {"Round", {F(3.5)}, num(4)},
                            {"Round", {F(-2.5)}, num(-2)},
                            {"Round", {F(-3.5)}, num(-4)},
                            {"Round", {F(0.5)}, num(0)},
                            {"Round", {F(2.4999)}, num(2)},
                            {"Round", {F(3e9)}, wide(3000000000)},
                            {"Round", {F(1e300)}, kFails},
                            {"Round", {S("abc")}, kFails},
                            {"Round", {}, kFails},
                            {"Trunc", {F(-2.7)}, num(-2)},
                            {"Trunc", {F(2.7)}, num(2)},
                            {"Ceil", {F(-2.5)}, num(-2)},
                            {"Ceil", {F(2.1)}, num(3)},
                            {"Floor", {F(-2.1)}, num(-3)},
                            {"Floor", {F(2.9)}, num(2)},
                            {"Sign", {F(0.4)}, num(0)},
                            {"Sign", {F(-0.5)}, num(0)},
                            {"Sign", {F(0.6)}, num(1)},
                            {"Sign", {I(-7)}, num(-1)},
                            {"Sign", {F(1e10)}, kFails},  // converted to a 32-bit integer first
                        });
}

// Results that would leave the real numbers or overflow a double fail instead of returning NaN or
// infinity: Ln(0), Sqrt(-1), Exp(1000) and Sqr(1e200), whose 1e400 is too large. IntPower cuts its
// exponent to an integer (3.9 gives 2^3 = 8), fails when the exponent does not fit 32 bits, and
// fails for 0 to a negative power.
TEST(ScriptBuiltinsMath, FloatFunctionsAndTheirDomains) {
  BuiltinHarness harness;
  runCallTable(harness, {
                            {"Sin", {I(0)}, flt(0.0)},
                            {"Cos", {I(0)}, flt(1.0)},
                            {"Tan", {I(0)}, flt(0.0)},
                            {"ArcSin", {I(1)}, flt(std::asin(1.0))},
                            {"ArcSin", {F(1.5)}, kFails},
                            {"ArcCos", {F(-1.5)}, kFails},
                            {"ArcTan", {I(0)}, flt(0.0)},
                            {"Exp", {I(0)}, flt(1.0)},
                            {"Exp", {I(1000)}, kFails},
                            {"Ln", {I(1)}, flt(0.0)},
                            {"Ln", {I(0)}, kFails},
                            {"Ln", {I(-1)}, kFails},
                            {"Sqrt", {I(16)}, flt(4.0)},
                            {"Sqrt", {I(-1)}, kFails},
                            {"Sqr", {I(3)}, flt(9.0)},
                            {"Sqr", {F(-1.5)}, flt(2.25)},
                            {"Sqr", {F(1e200)}, kFails},
                            {"IntPower", {I(2), I(10)}, flt(1024.0)},
                            {"IntPower", {I(2), I(-1)}, flt(0.5)},
                            {"IntPower", {I(2), F(3.9)}, flt(8.0)},
                            {"IntPower", {I(0), I(-1)}, kFails},
                            {"IntPower", {I(2), F(1e10)}, kFails},
                            {"IntPower", {I(2)}, kFails},
                        });
  // Sin and Cos of the same angle lie on the unit circle.
  const Outcome sine = harness.call("Sin", {F(0.7)});
  // sin(0.7) and cos(0.7) have no exact expected doubles, so the two routines are checked against
  // each other within a tolerance.
  const Outcome cosine = harness.call("Cos", {F(0.7)});
  ASSERT_TRUE(sine.ok && cosine.ok);
  EXPECT_NEAR(std::hypot(sine.result.floatValue(), cosine.result.floatValue()), 1.0, 1e-12);
}

TEST(ScriptBuiltinsMath, ModKeepsTheSignOfTheDividend) {
  BuiltinHarness harness;
  runCallTable(harness, {
                            {"Mod", {I(7), I(3)}, num(1)},
                            {"Mod", {I(-7), I(3)}, num(-1)},
                            {"Mod", {I(7), I(-3)}, num(1)},
                            {"Mod", {I(INT32_MIN), I(-1)}, num(0)},
                            {"Mod", {F(7.5), I(3)}, num(2)},  // 7.5 rounds to 8
                            {"Mod", {I(1), I(0)}, kFails},
                            {"Mod", {I(1)}, kFails},
                        });
  // The table only sees the failure, so the call is repeated to read the message of the raised
  // ScriptError.
  const Outcome byZero = harness.call("Mod", {I(1), I(0)});
  EXPECT_EQ(byZero.message, "Division by zero");
}

// Random(n) draws from 0 to n-1, and any n of 1 or less yields only 0. Reseeding the program's
// generator before each run of 500 draws makes both runs identical.
TEST(ScriptBuiltinsMath, RandomStaysInRangeAndRepeatsWithTheSameSeed) {
  struct RandomCase {
    int32_t n;
    // For n greater than 1 this is n - 1, and 0 otherwise.
    int32_t highest;  // the largest value the draws may reach
  };
  const RandomCase table[] = {{10, 9}, {1, 0}, {0, 0}, {-5, 0}, {1000000, 999999}};
  BuiltinHarness harness;
  for (const RandomCase& c : table) {
    SCOPED_TRACE(c.n);
    std::vector<int32_t> first, second;
    // The same sequence is drawn twice, once into each vector, so the two can be compared.
    for (std::vector<int32_t>* draws : {&first, &second}) {
      // Without reseeding, the second run would continue from the generator's state and differ
      // from the first.
      gameRandom().seed(12345);
      for (int i = 0; i < 500; ++i) {
        const Outcome outcome = harness.call("Random", {I(c.n)});
        ASSERT_TRUE(outcome.ok);
        // Draws stay Integer even for the largest n in the table.
        ASSERT_EQ(outcome.result.kind(), ValueKind::Integer);
        draws->push_back(outcome.result.intValue());
      }
    }
    EXPECT_EQ(first, second);
    for (int32_t value : first) {
      EXPECT_GE(value, 0);
      EXPECT_LE(value, c.highest);
    }
    // With the seed fixed the draws are deterministic, so requiring all ten values in 500 draws
    // cannot fail at random.
    if (c.n == 10) {
      EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), 10u);
    }
  }
  // A missing argument or text that is not a number is refused.
  EXPECT_FALSE(harness.call("Random", {}).ok);
  EXPECT_FALSE(harness.call("Random", {S("x")}).ok);
}

}  // namespace
}  // namespace lu::testing

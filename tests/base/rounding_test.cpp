// The one rounding rule: halves go to the even neighbour, whichever side of zero; NaN and values beyond
// 32 bits do not trap.
#include "base/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

namespace lu {
namespace {

// Each case pairs an input with the int32 the rule must give, including NaN and values past the
// int32 range.
struct RoundCase {
  double value;
  int32_t expected;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  // Streaming the input after the check makes a failing case name its value.
  EXPECT_EQ(roundHalfEven(GetParam().value), GetParam().expected) << GetParam().value;
}

// 22.5 gives 22 but 23.5 gives 24, and -2.5 gives -2 while -1.5 also gives -2, so exact halves go
// to the even neighbour on both sides of zero; 2.4999 and 2.5001 round normally, and 3.0e9 and
// -3.0e9 stop at the int32 limits.
INSTANTIATE_TEST_SUITE_P(Base, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{22.5, 22}, RoundCase{23.5, 24}, RoundCase{0.5, 0},
                                           RoundCase{1.5, 2}, RoundCase{-0.5, 0}, RoundCase{-1.5, -2},
                                           RoundCase{-2.5, -2}, RoundCase{2.4999, 2}, RoundCase{2.5001, 3},
                                           RoundCase{-7.6, -8}, RoundCase{254.5, 254}, RoundCase{0.0, 0},
                                           RoundCase{std::numeric_limits<double>::quiet_NaN(), 0},
                                           RoundCase{3.0e9, std::numeric_limits<int32_t>::max()},
                                           RoundCase{-3.0e9, std::numeric_limits<int32_t>::min()}));

// Under upward rounding, a conversion that followed the current mode would turn 22.5 into 23; the
// result must still be 22, and -4 for -3.5.
TEST(RoundHalfEven, DoesNotDependOnTheFloatingPointRoundingMode) {
  const int saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  const int32_t up = roundHalfEven(22.5);
  const int32_t upNegative = roundHalfEven(-3.5);
  // The saved mode comes back before any assertion, so neither gtest's own code nor later tests
  // run under upward rounding.
  std::fesetround(saved);
  EXPECT_EQ(up, 22);
  EXPECT_EQ(upNegative, -4);
}

}  // namespace
}  // namespace lu

// The key spline alone, between and beyond its nodes, against values solved by hand for the
// parabolically terminated cubic spline, and its refusal of input it cannot build from.
#include "elements/key_spline.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace lu {
namespace {

TEST(KeySpline, FollowsTheHandSolvedCurveBetweenAndBeyondTheNodes) {
  // Nodes (0,0), (1,1), (2,0), (3,1): second derivatives -3, -3, 3, 3 (parabolic end pieces).
  const std::vector<double> x{0, 1, 2, 3}, y{0, 1, 0, 1};
  KeySpline spline;
  ASSERT_TRUE(spline.build(x, y));
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(spline(x[i]), y[i], 1e-12);
  EXPECT_NEAR(spline(0.5), 0.875, 1e-12);
  EXPECT_NEAR(spline(1.25), 0.796875, 1e-12);
  EXPECT_NEAR(spline(1.5), 0.5, 1e-12);
  EXPECT_NEAR(spline(3.5), 2.625, 1e-12);      // the last parabola continued
  EXPECT_NEAR(spline(-1), -1.5 - 2.5, 1e-12);  // the first one: 2.5t - 1.5t^2 at t = -1
}

TEST(KeySpline, TwoNodesGiveTheLine) {
  KeySpline spline;
  ASSERT_TRUE(spline.build(std::vector<double>{2, 6}, std::vector<double>{10, 30}));
  EXPECT_NEAR(spline(4), 20, 1e-12);
  EXPECT_NEAR(spline(10), 50, 1e-12);
  EXPECT_NEAR(spline(0), 0, 1e-12);
}

TEST(KeySpline, RefusesWhatItCannotBuildFrom) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  KeySpline spline;
  EXPECT_FALSE(spline.build(std::vector<double>{}, std::vector<double>{}));
  EXPECT_FALSE(spline.build(std::vector<double>{1}, std::vector<double>{1}));
  EXPECT_FALSE(spline.build(std::vector<double>{1, 2}, std::vector<double>{1}));
  EXPECT_FALSE(spline.build(std::vector<double>{1, 1}, std::vector<double>{1, 2})) << "repeated position";
  EXPECT_FALSE(spline.build(std::vector<double>{2, 1}, std::vector<double>{1, 2})) << "decreasing";
  EXPECT_FALSE(spline.build(std::vector<double>{1, 2}, std::vector<double>{nan, 2}));
  EXPECT_FALSE(spline.build(std::vector<double>{1, 2}, std::vector<double>{1, inf}));
  EXPECT_FALSE(spline.build(std::vector<double>{nan, 2}, std::vector<double>{1, 2}));
  EXPECT_FALSE(spline.valid());
  EXPECT_EQ(spline(1), 0.0);
  ASSERT_TRUE(spline.build(std::vector<double>{1, 2}, std::vector<double>{1, 2}));
  EXPECT_FALSE(spline.build(std::vector<double>{1}, std::vector<double>{1})) << "a failed build clears it";
  EXPECT_FALSE(spline.valid());
}

}  // namespace
}  // namespace lu

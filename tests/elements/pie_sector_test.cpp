// The pie sector rasteriser on boxes small enough to work out every pixel by hand: full ellipses, half and
// quarter sectors, the three-quarter sector of 0 to 90 degrees, the rounded radials of an odd box that
// lean off the axes, degenerate and refused boxes, and angles that are not numbers.
#include "elements/pie_sector.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace lu {
namespace {

// The bitmap as rows of '#' (opaque fill) and '.' (transparent black); anything else shows as '?'.
std::vector<std::string> picture(const Bitmap& bitmap) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.height; ++y) {
    std::string row;
    for (int x = 0; x < bitmap.width; ++x) {
      const uint32_t p = bitmap.at(x, y);
      row += p == 0xFFFFFFFFu ? '#' : p == 0 ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

using Rows = std::vector<std::string>;

TEST(PieRadials, PointClockwiseFromTwelveOClock) {
  const PieRadials r = pieRadials(100, 100, 0, 90);
  EXPECT_EQ(r.first, (PiePoint{50, 0}));
  EXPECT_EQ(r.second, (PiePoint{100, 50}));
  const PieRadials r2 = pieRadials(100, 60, 180, 270);
  EXPECT_EQ(r2.first, (PiePoint{50, 60}));
  EXPECT_EQ(r2.second, (PiePoint{0, 30}));
  EXPECT_EQ(pieRadials(5, 5, 0, 0).first, (PiePoint{2, 0})) << "2.5 rounds to even";
}

struct PieCase {
  const char* what;
  int width, height;
  double par1, par2;
  Rows expected;
};

class PieRaster : public ::testing::TestWithParam<PieCase> {};

TEST_P(PieRaster, FillsExactlyTheSector) {
  const PieCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const Bitmap bitmap = rasterizePie(c.width, c.height, c.par1, c.par2);
  EXPECT_EQ(bitmap.width, c.width);
  EXPECT_EQ(bitmap.height, c.height);
  EXPECT_EQ(picture(bitmap), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PieRaster,
    ::testing::Values(
        // Radials ending on one point: the whole ellipse; corner centres lie outside the circle of radius 2.
        PieCase{"full 4x4", 4, 4, 0, 0, Rows{".##.", "####", "####", ".##."}},
        PieCase{"full by 360", 4, 4, 0, 360, Rows{".##.", "####", "####", ".##."}},
        PieCase{"full 5x3", 5, 3, 45, 45, Rows{".###.", "#####", ".###."}},
        PieCase{"single pixel", 1, 1, 0, 0, Rows{"#"}},
        PieCase{"one column", 1, 5, 0, 0, Rows{"#", "#", "#", "#", "#"}},
        // Counter-clockwise from twelve to six o'clock: the left half.
        PieCase{"half", 4, 4, 0, 180, Rows{".#..", "##..", "##..", ".#.."}},
        PieCase{"other half", 4, 4, 180, 0, Rows{"..#.", "..##", "..##", "..#."}},
        // From three o'clock back to twelve: the top-right quarter.
        PieCase{"quarter", 4, 4, 90, 0, Rows{"..#.", "..##", "....", "...."}},
        // From twelve to three o'clock, counter-clockwise: three quarters.
        PieCase{"three quarters", 4, 4, 0, 90, Rows{".#..", "##..", "####", ".##."}},
        // 5x5: the radials end at (2, 0) and (5, 2), rounded from 2.5: the first leans left of the vertical
        // axis, so the top pixel of the middle column lies in the cut-out part; the second leans above the
        // horizontal axis, so the right pixel of the middle row is filled.
        PieCase{"odd box", 5, 5, 0, 90, Rows{".#...", "##...", "#####", "#####", ".###."}}));

TEST(PieRaster, HundredPixelThreeQuartersLeavesTheTopRightQuadrantEmpty) {
  const Bitmap bitmap = rasterizePie(100, 100, 0, 90, 0xFF00FF00u);
  // Row 0 of the circle of radius 50 spans pixel centres within 7.05 of x = 50: columns 43 to 56.
  for (int x = 0; x < 100; ++x) {
    EXPECT_EQ(bitmap.at(x, 0) != 0, x >= 43 && x <= 49) << x;
    EXPECT_EQ(bitmap.at(x, 99) != 0, x >= 43 && x <= 56) << x;
  }
  EXPECT_EQ(bitmap.at(49, 49), 0xFF00FF00u);
  EXPECT_EQ(bitmap.at(50, 49), 0u);
  EXPECT_EQ(bitmap.at(50, 50), 0xFF00FF00u);
  EXPECT_EQ(bitmap.at(99, 50), 0xFF00FF00u);
  EXPECT_EQ(bitmap.at(99, 49), 0u);
}

TEST(PieRaster, BadBoxesAndAnglesGiveNothing) {
  EXPECT_TRUE(rasterizePie(0, 10, 0, 90).empty());
  EXPECT_TRUE(rasterizePie(10, 0, 0, 90).empty());
  EXPECT_TRUE(rasterizePie(-5, 10, 0, 90).empty());
  EXPECT_TRUE(rasterizePie(10, -5, 0, 90).empty());
  EXPECT_TRUE(rasterizePie(kMaxPieSide + 1, 10, 0, 90).empty());
  EXPECT_TRUE(rasterizePie(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 90).empty());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    EXPECT_EQ(picture(rasterizePie(4, 4, bad, 90)), (Rows{"....", "....", "....", "...."}));
    EXPECT_EQ(picture(rasterizePie(4, 4, 0, bad)), (Rows{"....", "....", "....", "...."}));
  }
  const Bitmap huge = rasterizePie(2, 2, 1e300, -1e300);  // finite: whatever the radials, no harm
  EXPECT_EQ(huge.width, 2);
}

}  // namespace
}  // namespace lu

// Clipping of Unicode glyph quads to the drawing limits (-1024 .. 2048 on both axes) by whole source pixels,
// and the Unicode scale. Expected values are worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "elements/unicode_glyph_draw.h"

namespace lu {
namespace {

// Only whole source pixels that lie fully within the limits stay. "left, scale 2, odd": pixels
// start at -1031, -1029, ...; the first at or right of -1024 is pixel 4 at -1023, leaving 6 pixels
// and a right edge of -1023 + 12 = -1011. "right, scale 3": pixels 0 and 1 end at 2046, pixel 2
// would end at 2049, so 2 remain.
TEST(UnicodeGlyphClip, CutsWholeSourcePixelsAtEachLimit) {
  struct Case {
    const char* what;
    double x, y;
    int w, h;
    double scale;
    ClippedGlyph expected;
  };
  const Case cases[] = {
      {"inside", 10, 20, 10, 8, 1.5, {10, 20, 25, 32, 0, 0, 10, 8}},
      {"left, scale 1", -1030, 0, 10, 10, 1, {-1024, 0, -1020, 10, 6, 0, 4, 10}},
      {"left, scale 2, even", -1030, 0, 10, 10, 2, {-1024, 0, -1010, 20, 3, 0, 7, 10}},
      {"left, scale 2, odd", -1031, 0, 10, 10, 2, {-1023, 0, -1011, 20, 4, 0, 6, 10}},
      {"right", 2040, 0, 10, 10, 1, {2040, 0, 2048, 10, 0, 0, 8, 10}},
      {"right, scale 3", 2040, 0, 10, 10, 3, {2040, 0, 2046, 30, 0, 0, 2, 10}},
      {"top", 0, -1027.5, 10, 10, 1, {0, -1023.5, 10, -1017.5, 0, 4, 10, 6}},
      {"bottom", 0, 2045, 10, 10, 1, {0, 2045, 10, 2048, 0, 0, 10, 3}},
      {"all sides", -1025, -1025, 4000, 4000, 1, {-1024, -1024, 2048, 2048, 1, 1, 3072, 3072}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty result means the glyph is dropped; every case here keeps at least one pixel.
    const std::optional<ClippedGlyph> g = clipGlyphQuad(c.x, c.y, c.w, c.h, c.scale);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->left, c.expected.left);
    EXPECT_DOUBLE_EQ(g->top, c.expected.top);
    EXPECT_DOUBLE_EQ(g->right, c.expected.right);
    EXPECT_DOUBLE_EQ(g->bottom, c.expected.bottom);
    EXPECT_EQ(g->srcX, c.expected.srcX);
    EXPECT_EQ(g->srcY, c.expected.srcY);
    EXPECT_EQ(g->srcWidth, c.expected.srcWidth);
    EXPECT_EQ(g->srcHeight, c.expected.srcHeight);
  }
}

TEST(UnicodeGlyphClip, GlyphsBeyondTheLimitsOrWithBadNumbersAreDropped) {
  const double nan = std::nan("");
  const double inf = INFINITY;
  struct Case {
    const char* what;
    double x, y;
    int w, h;
    double scale;
  };
  // "left of the limit" ends exactly at -1024 and "above" ends exactly at -1024, so a glyph that
  // only touches a limit is dropped as well.
  const Case cases[] = {
      {"right of the limit", 2048, 0, 10, 10, 1},
      {"left of the limit", -1034, 0, 10, 10, 1},
      {"below", 0, 2048, 10, 10, 1},
      {"above", 0, -1040, 10, 16, 1},
      {"NaN x", nan, 0, 10, 10, 1},
      {"infinite y", 0, -inf, 10, 10, 1},
      {"scale 0", 0, 0, 10, 10, 0},
      {"negative scale", 0, 0, 10, 10, -1},
      {"NaN scale", 0, 0, 10, 10, nan},
      {"empty glyph", 0, 0, 0, 10, 1},
      {"far left, huge scale", -1e300, 0, 10, 10, 1e299},
  };
  for (const Case& c : cases) EXPECT_FALSE(clipGlyphQuad(c.x, c.y, c.w, c.h, c.scale)) << c.what;
}

// 24 / 16 = 1.5; a zero or NaN height gives 0, which clipGlyphQuad then drops as a bad scale.
TEST(UnicodeScale, IsTheFontsWHeightOverThePictureHeight) {
  EXPECT_DOUBLE_EQ(unicodeScale(24, 16), 1.5);
  EXPECT_EQ(unicodeScale(24, 0), 0);
  EXPECT_EQ(unicodeScale(0, 16), 0);
  EXPECT_EQ(unicodeScale(std::nan(""), 16), 0);
}

}  // namespace
}  // namespace lu

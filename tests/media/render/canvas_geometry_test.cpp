// Coverage of untextured primitives through the headless device: rectangles, outlines, lines, triangles,
// the clip rectangle.
#include "render_test_support.h"

namespace lu::test {
namespace {

// Every test clears to opaque black and draws in opaque red, so a pixel equal to kBlack is one the
// primitive left untouched.
constexpr uint32_t kBlack = makeColor(0, 0, 0, 255);
constexpr uint32_t kRed = makeColor(255, 0, 0, 255);

// Integer position and size, used both as the draw call's arguments and to work out which pixels
// the test expects to be covered.
struct Rect {
  int x, y, w, h;
};

class RenderFrameRectTest : public RenderTest, public ::testing::WithParamInterface<Rect> {};

TEST_P(RenderFrameRectTest, CoversExactlyTheBorderPixels) {
  const Rect r = GetParam();
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().FrameRect(static_cast<float>(r.x), static_cast<float>(r.y), r.w, r.h, kRed, kDrawFxAlphaBlend);
  });
  // The scan takes the rectangle plus a two-pixel margin, clamped to the 1024x768 target; for
  // Rect{1000, 740, 24, 28} it runs over columns 998..1023 and rows 738..767, so a rectangle
  // touching the far corner is read without stepping outside.
  for (int y = std::max(0, r.y - 2); y < std::min(768, r.y + r.h + 2); ++y) {
    for (int x = std::max(0, r.x - 2); x < std::min(1024, r.x + r.w + 2); ++x) {
      const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      // A pixel is on the outline when it is inside and on the first or last row or column; for
      // Rect{100, 50, 2, 8} every inside pixel is in the first or last column, so the whole
      // rectangle is red.
      const bool border = inside && (x == r.x || x == r.x + r.w - 1 || y == r.y || y == r.y + r.h - 1);
      EXPECT_EQ(picture.at(x, y), border ? kRed : kBlack) << "pixel " << x << "," << y;
    }
  }
}

// The cases include outlines only two pixels thick, where outline and rectangle coincide, and
// rectangles touching the target's top-left and bottom-right corners.
INSTANTIATE_TEST_SUITE_P(Rects, RenderFrameRectTest,
                         ::testing::Values(Rect{10, 10, 5, 5}, Rect{3, 7, 10, 2}, Rect{100, 50, 2, 8},
                                           Rect{0, 0, 30, 20}, Rect{1000, 740, 24, 28}));

class RenderFillRectTest : public RenderTest, public ::testing::WithParamInterface<Rect> {};

TEST_P(RenderFillRectTest, CoversExactlyTheRectangle) {
  const Rect r = GetParam();
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().FillRect(static_cast<float>(r.x), static_cast<float>(r.y), r.w, r.h, kRed, kDrawFxCopy);
  });
  for (int y = std::max(0, r.y - 2); y < std::min(768, r.y + r.h + 2); ++y) {
    for (int x = std::max(0, r.x - 2); x < std::min(1024, r.x + r.w + 2); ++x) {
      const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      EXPECT_EQ(picture.at(x, y), inside ? kRed : kBlack) << "pixel " << x << "," << y;
    }
  }
}

// Rect{0, 0, 1, 1} is a single pixel and Rect{1020, 760, 4, 8} ends exactly at the target's
// bottom-right corner.
INSTANTIATE_TEST_SUITE_P(Rects, RenderFillRectTest,
                         ::testing::Values(Rect{10, 10, 5, 5}, Rect{0, 0, 1, 1}, Rect{20, 30, 1, 9},
                                           Rect{1020, 760, 4, 8}));

struct RectF {
  float x, y;
  int w, h;
};

class RenderFractionalRectTest : public RenderTest, public ::testing::WithParamInterface<RectF> {};

// Edges at half pixels pass exactly through pixel centres: the top and left edges take those pixels, the
// bottom and right edges leave them, in both directions alike.
TEST_P(RenderFractionalRectTest, TiesFollowTheTopLeftRule) {
  const RectF r = GetParam();
  const Bitmap picture = drawFrame(kBlack, [&] { canvas().FillRect(r.x, r.y, r.w, r.h, kRed, kDrawFxCopy); });
  // Truncation gives the whole pixel holding the start edge; the scan begins two pixels before it
  // and ends three pixels after the width, so pixels just past a fractional end are checked too.
  const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  for (int y = std::max(0, y0 - 2); y < y0 + r.h + 3; ++y) {
    for (int x = std::max(0, x0 - 2); x < x0 + r.w + 3; ++x) {
      // Each axis is judged on its own: a pixel is expected red only when both its column and its
      // row are covered. With centre sampling, RectF{40.25, 7.75, 3, 5} spans 40.25..43.25 by
      // 7.75..12.75, so columns 40..42 and rows 8..12.
      const bool inside = pixelCovered(r.x, double{r.x} + r.w, x) && pixelCovered(r.y, double{r.y} + r.h, y);
      EXPECT_EQ(picture.at(x, y), inside ? kRed : kBlack) << "pixel " << x << "," << y;
    }
  }
}

// (10.5, 10.5, 2, 2) covers columns and rows 10 and 11.
INSTANTIATE_TEST_SUITE_P(Rects, RenderFractionalRectTest,
                         ::testing::Values(RectF{10.5f, 10.5f, 2, 2}, RectF{10.0f, 20.5f, 3, 3},
                                           RectF{30.5f, 8.0f, 3, 5}, RectF{40.25f, 7.75f, 3, 5},
                                           RectF{50.75f, 12.25f, 1, 1}, RectF{0.5f, 0.5f, 1, 3}));

using RenderPrimitiveTest = RenderTest;

// The fill is green and the outline red: (10,10) and (14,13) are opposite corners of the 5x4
// rectangle, (12,11) is inside it and (15,11) is one column to its right.
TEST_F(RenderPrimitiveTest, FillFrameRectDrawsOutlineOverFill) {
  const uint32_t green = makeColor(0, 255, 0, 255);
  const Bitmap picture =
      drawFrame(kBlack, [&] { canvas().FillFrameRect(10, 10, 5, 4, green, kRed, kDrawFxAlphaBlend); });
  EXPECT_EQ(picture.at(10, 10), kRed);
  EXPECT_EQ(picture.at(14, 13), kRed);
  EXPECT_EQ(picture.at(12, 11), green);
  EXPECT_EQ(picture.at(15, 11), kBlack);
}

// From x 20 to 30 the line covers columns 20..29; rows 4 and 6 are checked so the line is one
// pixel thick.
TEST_F(RenderPrimitiveTest, LineCoversItsStartButNotItsEnd) {
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().DrawLine({20, 5}, {30, 5}, kRed, kRed, kDrawFxAlphaBlend);
  });
  for (int x = 18; x < 33; ++x) {
    EXPECT_EQ(picture.at(x, 5), (x >= 20 && x < 30) ? kRed : kBlack) << "x " << x;
  }
  EXPECT_EQ(picture.at(25, 4), kBlack);
  EXPECT_EQ(picture.at(25, 6), kBlack);
}

// Ending at 101 makes pixel 100 the last one drawn; pixel 50's centre at 50.5 lies halfway along
// the 0..101 line, so it should be about half red and half blue.
TEST_F(RenderPrimitiveTest, LineColoursAreInterpolated) {
  const uint32_t blue = makeColor(0, 0, 255, 255);
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().DrawLine({0, 5}, {101, 5}, kRed, blue, kDrawFxCopy);
  });
  EXPECT_LE(channelDistance(picture.at(0, 5), kRed), 3);
  EXPECT_LE(channelDistance(picture.at(100, 5), blue), 3);
  EXPECT_LE(channelDistance(picture.at(50, 5), makeColor(128, 0, 128, 255)), 4) << hex(picture.at(50, 5));
}

// The right angle is at (10,10) and the long side is x + y = 40: (18,18) sums to 36 and lies
// inside, (25,25) sums to 50 and lies outside, and (9,15) is left of x = 10.
TEST_F(RenderPrimitiveTest, TriangleFillsItsInsideOnly) {
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().FillTriangle({10, 10}, {30, 10}, {10, 30}, kRed, kDrawFxAlphaBlend);
  });
  EXPECT_EQ(picture.at(11, 11), kRed);
  EXPECT_EQ(picture.at(18, 18), kRed);
  EXPECT_EQ(picture.at(25, 25), kBlack);
  EXPECT_EQ(picture.at(9, 15), kBlack);
}

TEST_F(RenderPrimitiveTest, QuadCornersTakeTheirColours) {
  const ColorQuad colors{kRed, makeColor(0, 255, 0, 255), makeColor(0, 0, 255, 255),
                         makeColor(255, 255, 255, 255)};
  const Bitmap picture =
      drawFrame(kBlack, [&] { canvas().FillQuad(rectQuad(0, 0, 64, 64), colors, kDrawFxCopy); });
  // Corner pixels are checked with a tolerance because their centres sit half a pixel inside the
  // quad, so their colours are slightly mixed with the neighbouring corners.
  EXPECT_LE(channelDistance(picture.at(0, 0), colors[0]), 8);
  EXPECT_LE(channelDistance(picture.at(63, 0), colors[1]), 8);
  EXPECT_LE(channelDistance(picture.at(63, 63), colors[2]), 8);
  EXPECT_LE(channelDistance(picture.at(0, 63), colors[3]), 8);
}

TEST_F(RenderPrimitiveTest, ClipRectLimitsDrawing) {
  // Read as Left, Top, Right, Bottom, as the clamped value further down shows: columns 10..29 and
  // rows 20..24, and the scan covers five pixels beyond it on each side.
  const ClipRect clip{10, 20, 30, 25};
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().SetClipRect(clip);
    EXPECT_EQ(canvas().GetClipRect(), clip);
    canvas().FillRect(0, 0, 100, 100, kRed, kDrawFxCopy);
    // An empty ClipRect restores the whole target; the fill at (200,200) lies outside the earlier
    // clip and proves it.
    canvas().SetClipRect(ClipRect{});
    canvas().FillRect(200, 200, 2, 2, kRed, kDrawFxCopy);
  });
  for (int y = 15; y < 30; ++y) {
    for (int x = 5; x < 35; ++x) {
      const bool inside = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
      EXPECT_EQ(picture.at(x, y), inside ? kRed : kBlack) << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(picture.at(200, 200), kRed) << "the full clip rectangle is restored";
}

TEST_F(RenderPrimitiveTest, ClipRectIsClampedToTheBackBuffer) {
  // The negative Left and Top are clamped to 0, and the oversized Right and Bottom to the 1024x768
  // back buffer.
  canvas().SetClipRect(ClipRect{-5, -10, 5000, 900});
  EXPECT_EQ(canvas().GetClipRect(), (ClipRect{0, 0, 1024, 768}));
  // Right and Bottom lie before Left and Top, and the result has zero width and height rather than
  // negative ones.
  canvas().SetClipRect(ClipRect{50, 50, 10, 10});
  const ClipRect inverted = canvas().GetClipRect();
  EXPECT_EQ(inverted.width(), 0);
  EXPECT_EQ(inverted.height(), 0);
  // The clip is set outside drawFrame and still applies inside it.
  const Bitmap picture = drawFrame(kBlack, [&] { canvas().FillRect(0, 0, 100, 100, kRed, kDrawFxCopy); });
  EXPECT_EQ(picture.at(50, 50), kBlack) << "an empty clip rectangle draws nothing";
}

TEST_F(RenderPrimitiveTest, ClearFillsTheWholeTargetWhateverTheClip) {
  // The clip covers only 10x10, yet the clear reaches the far corner (1023,767).
  canvas().SetClipRect(ClipRect{0, 0, 10, 10});
  const uint32_t color = makeColor(1, 2, 3, 4);
  const Bitmap picture = drawFrame(color, [] {});
  EXPECT_EQ(picture.width, 1024);
  EXPECT_EQ(picture.height, 768);
  // The target has no alpha channel: the clear's alpha is dropped and the picture is opaque.
  EXPECT_EQ(picture.at(0, 0), makeColor(1, 2, 3, 255));
  EXPECT_EQ(picture.at(1023, 767), makeColor(1, 2, 3, 255));
}

}  // namespace
}  // namespace lu::test

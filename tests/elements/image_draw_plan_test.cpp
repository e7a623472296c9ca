// The drawing computation of an image: the quad, source part, colours and effect the canvas is asked for,
// including the turned case, the guard cuts on every side, huge scales and inputs that must draw nothing.
// Expected corners are worked out by hand from the frame size, scales and anchors.
#include "elements/image_draw_plan.h"

#include <gtest/gtest.h>

#include <limits>

namespace lu {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void expectQuad(const PointQuad& quad, const PointQuad& expected, float tolerance = 0) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad[i].x, expected[i].x, tolerance) << "corner " << i;
    EXPECT_NEAR(quad[i].y, expected[i].y, tolerance) << "corner " << i;
  }
}

TEST(ImageDrawPlan, NewImageDrawsFrameZeroAtNaturalSizeOpaqueWithAlphaBlending) {
  TLUImage image(nullptr);
  image.rX = 10;
  image.rY = 20;
  const PictureQuad plan = planImageDraw(image, FrameSize{40, 30}, 5, 6);
  ASSERT_TRUE(plan.visible);
  expectQuad(plan.quad, rectQuad(15, 26, 55, 56));
  EXPECT_FLOAT_EQ(plan.position.x, 35);
  EXPECT_FLOAT_EQ(plan.position.y, 41);
  EXPECT_FLOAT_EQ(plan.pivot.x, 20);
  EXPECT_FLOAT_EQ(plan.pivot.y, 15);
  EXPECT_EQ(plan.selection.pattern, 0);
  EXPECT_EQ(plan.selection.srcX, 0);
  EXPECT_EQ(plan.selection.srcY, 0);
  EXPECT_EQ(plan.selection.srcWidth, 40);
  EXPECT_EQ(plan.selection.srcHeight, 30);
  EXPECT_FALSE(plan.selection.mirror);
  EXPECT_FALSE(plan.selection.flip);
  EXPECT_EQ(plan.colours, colorQuad(0xFFFFFFFFu));
  EXPECT_EQ(plan.drawFx, 1284u);
  EXPECT_EQ(plan.angleRadians, 0.0);
}

struct AnchorPlanCase {
  TLUPosHor hor;
  TLUPosVert vert;
  int32_t scaleMilli;
  double scaleX;
  PointQuad expected;
};

class ImageDrawAnchors : public ::testing::TestWithParam<AnchorPlanCase> {};

TEST_P(ImageDrawAnchors, PlaceTheDrawnPictureByItsAnchor) {
  const AnchorPlanCase c = GetParam();
  TLUImage image(nullptr);
  image.rX = 100;
  image.rY = 100;
  image.PosHor = c.hor;
  image.PosVert = c.vert;
  image.scaleMilli = c.scaleMilli;
  image.ScaleX = c.scaleX;
  const PictureQuad plan = planImageDraw(image, FrameSize{50, 30}, 0, 0);
  ASSERT_TRUE(plan.visible);
  expectQuad(plan.quad, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageDrawAnchors,
    ::testing::Values(
        AnchorPlanCase{TLUPosHor::phCenter, TLUPosVert::pvTop, 2000, 1.0, rectQuad(50, 100, 150, 160)},
        AnchorPlanCase{TLUPosHor::phCenter, TLUPosVert::pvTop, 2000, 0.5, rectQuad(75, 100, 125, 160)},
        AnchorPlanCase{TLUPosHor::phRight, TLUPosVert::pvBottom, 1000, 1.0, rectQuad(50, 70, 100, 100)},
        AnchorPlanCase{TLUPosHor::phLeft, TLUPosVert::pvCenter, 1000, 1.0, rectQuad(100, 85, 150, 115)},
        // Drawn size 37.5 by 45: the corners keep the fractions.
        AnchorPlanCase{TLUPosHor::phCenter, TLUPosVert::pvCenter, 1500, 0.5,
                       rectQuad(81.25f, 77.5f, 118.75f, 122.5f)},
        // A negative scale mirrors: the rectangle runs from the anchor backwards.
        AnchorPlanCase{TLUPosHor::phLeft, TLUPosVert::pvTop, -1000, 1.0, rectQuad(100, 100, 50, 70)}));

TEST(ImageDrawPlan, TurnsClockwiseAboutTheCentre) {
  TLUImage image(nullptr);
  image.angleMilli = 90000;
  image.colour = 0x800000FFu;
  image.Anim = 3;
  image.hxDrawFx = 260;
  const PictureQuad plan = planImageDraw(image, FrameSize{40, 20}, 0, 0);
  ASSERT_TRUE(plan.visible);
  // Centre (20, 10); the top-left corner ends at the top right of the turned picture.
  expectQuad(plan.quad, PointQuad{PointF{30, -10}, PointF{30, 30}, PointF{10, 30}, PointF{10, -10}}, 1e-4f);
  EXPECT_DOUBLE_EQ(plan.angleRadians, 1.5707963267948966);
  EXPECT_EQ(plan.selection.pattern, 3);
  EXPECT_EQ(plan.colours, colorQuad(0x800000FFu));
  EXPECT_EQ(plan.drawFx, 260u);

  image.angleMilli = 45000;  // a corner of a 20 by 20 square then points straight up
  const PictureQuad diamond = planImageDraw(image, FrameSize{20, 20}, 0, 0);
  expectQuad(diamond.quad,
             PointQuad{PointF{10, 10 - 14.142136f}, PointF{10 + 14.142136f, 10}, PointF{10, 10 + 14.142136f},
                       PointF{10 - 14.142136f, 10}},
             1e-4f);
}

struct CutCase {
  const char* what;
  double rX, rY;
  int32_t scaleMilli;
  TLUPosHor hor;
  FrameSize frame;
  int left, right, top, bottom;
  PointQuad expected;
};

class ImageDrawGuard : public ::testing::TestWithParam<CutCase> {};

TEST_P(ImageDrawGuard, CutsWholeFramePixelsBeyondTheBand) {
  const CutCase c = GetParam();
  SCOPED_TRACE(c.what);
  TLUImage image(nullptr);
  image.rX = c.rX;
  image.rY = c.rY;
  image.scaleMilli = c.scaleMilli;
  image.PosHor = c.hor;
  const PictureQuad plan = planImageDraw(image, c.frame, 0, 0);
  ASSERT_TRUE(plan.visible);
  EXPECT_EQ(plan.cutLeft, c.left);
  EXPECT_EQ(plan.cutRight, c.right);
  EXPECT_EQ(plan.cutTop, c.top);
  EXPECT_EQ(plan.cutBottom, c.bottom);
  EXPECT_EQ(plan.selection.srcX, c.left);
  EXPECT_EQ(plan.selection.srcY, c.top);
  EXPECT_EQ(plan.selection.srcWidth, c.frame.width - c.left - c.right);
  EXPECT_EQ(plan.selection.srcHeight, c.frame.height - c.top - c.bottom);
  expectQuad(plan.quad, c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageDrawGuard,
    ::testing::Values(
        // Left edge at -1500: 476 pixels lie beyond -1024, one fewer is cut, drawn from -1025.
        CutCase{
            "left", -1500, 0, 1000, TLUPosHor::phLeft, {600, 10}, 475, 0, 0, 0, rectQuad(-1025, 0, -900, 10)},
        // Right edge at 3000: 952 beyond 2048, one more is cut.
        CutCase{"right", 0, 0, 1000, TLUPosHor::phLeft, {3000, 10}, 0, 953, 0, 0, rectQuad(0, 0, 2047, 10)},
        CutCase{"top",
                0,
                -2000.4,
                1000,
                TLUPosHor::phLeft,
                {10, 1500},
                0,
                0,
                975,
                0,
                rectQuad(0, -1025.4f, 10, -500.4f)},
        CutCase{
            "bottom", 0, 700, 1000, TLUPosHor::phLeft, {10, 2000}, 0, 0, 0, 653, rectQuad(0, 700, 10, 2047)},
        // Scale 2: 3 screen pixels beyond -1024 are 1.5 frame pixels, rounded to 2, one fewer cut.
        CutCase{
            "scaled", -1027, 0, 2000, TLUPosHor::phLeft, {100, 10}, 1, 0, 0, 0, rectQuad(-1025, 0, -827, 20)},
        // Frame pixels 1000 screen pixels wide: the rule's extra pixel on the right would be on screen
        // (1000..2000); only the pixels wholly right of the screen's 1024 are cut.
        CutCase{
            "huge right", 0, 0, 1000000, TLUPosHor::phLeft, {4, 1}, 0, 2, 0, 0, rectQuad(0, 0, 2000, 1000)},
        // Two frame pixels 10000 wide centred on the screen: nothing may be cut.
        CutCase{"huge centred",
                512,
                0,
                10000000,
                TLUPosHor::phCenter,
                {2, 1},
                0,
                0,
                0,
                0,
                rectQuad(-9488, 0, 10512, 10000)}));

TEST(ImageDrawPlan, DrawsNothingForBadInput) {
  const FrameSize frame{40, 30};
  {
    TLUImage image(nullptr);
    EXPECT_FALSE(planImageDraw(image, std::nullopt, 0, 0).visible) << "no picture";
    EXPECT_FALSE(planImageDraw(image, FrameSize{0, 30}, 0, 0).visible) << "empty frame";
    EXPECT_FALSE(planImageDraw(image, FrameSize{40, -1}, 0, 0).visible) << "negative frame";
    EXPECT_FALSE(planImageDraw(image, frame, kNaN, 0).visible) << "NaN origin";
    image.scaleMilli = 0;
    EXPECT_FALSE(planImageDraw(image, frame, 0, 0).visible) << "scale 0";
  }
  for (double extra : {kNaN, kInf, -kInf, 0.0, 1e300}) {
    TLUImage image(nullptr);
    image.ScaleX = extra;
    EXPECT_FALSE(planImageDraw(image, frame, 0, 0).visible) << "ScaleX " << extra;
    image.ScaleX = 1;
    image.ScaleY = extra;
    EXPECT_FALSE(planImageDraw(image, frame, 0, 0).visible) << "ScaleY " << extra;
  }
  TLUImage image(nullptr);
  image.rX = -5000;  // wholly left of the band: every frame pixel would be cut
  EXPECT_FALSE(planImageDraw(image, FrameSize{100, 10}, 0, 0).visible);
  image.rX = 0;
  image.rY = 5000;
  EXPECT_FALSE(planImageDraw(image, FrameSize{100, 10}, 0, 0).visible);
}

}  // namespace
}  // namespace lu

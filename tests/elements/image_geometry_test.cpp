// Image size, anchors, absolute position and child origin: tables of cases with the expected values worked
// out by hand, including odd sizes, exact halves (rounded to even), negative and zero scales and
// non-finite extra scales.
#include "elements/image_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lu {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The frame size is the picture size divided by the grid with integer division. A zero or negative
// grid count, or a negative picture size, gives an empty FrameSize.
TEST(FrameSizeOfGrid, DividesThePictureByItsGrid) {
  EXPECT_EQ(frameSizeOfGrid(100, 60, 1, 1), (FrameSize{100, 60}));
  EXPECT_EQ(frameSizeOfGrid(100, 60, 4, 3), (FrameSize{25, 20}));
  EXPECT_EQ(frameSizeOfGrid(101, 61, 4, 3), (FrameSize{25, 20}));  // leftover pixels belong to no frame
  EXPECT_EQ(frameSizeOfGrid(100, 60, 0, 1), (FrameSize{}));
  EXPECT_EQ(frameSizeOfGrid(100, 60, 1, -2), (FrameSize{}));
  EXPECT_EQ(frameSizeOfGrid(-5, 60, 1, 1), (FrameSize{}));
}

struct SizeCase {
  int frame;
  int32_t scaleMilli;
  double extra;  // ScaleX for the width, ScaleY for the height
  int32_t expected;
};

// Each case runs on both axes: the frame length goes into the tested axis and 1 into the other,
// and ScaleX and ScaleY both get the extra value.
class ImageSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImageSize, WidthAndHeightRoundHalfToEven) {
  const SizeCase c = GetParam();
  TLUImage image(nullptr);
  image.scaleMilli = c.scaleMilli;
  image.ScaleX = c.extra;
  image.ScaleY = c.extra;
  EXPECT_EQ(imageSizeX(image, FrameSize{c.frame, 1}), c.expected);
  EXPECT_EQ(imageSizeY(image, FrameSize{1, c.frame}), c.expected);
}

// Each expected value is frame × scaleMilli / 1000 × extra, rounded half to even. A non-finite
// extra gives 0. 8192 × kMax / 1000 is about 1.76e10, so it is clamped to kMax, and the negative
// case is clamped to kMin.
INSTANTIATE_TEST_SUITE_P(Cases, ImageSize,
                         ::testing::Values(SizeCase{50, 1000, 1.0, 50}, SizeCase{50, 2000, 1.0, 100},
                                           SizeCase{50, 2000, 0.5, 50},
                                           SizeCase{5, 500, 1.0, 2},    // 2.5 rounds down to even
                                           SizeCase{7, 500, 1.0, 4},    // 3.5 rounds up to even
                                           SizeCase{3, 1500, 1.0, 4},   // 4.5
                                           SizeCase{1, 2500, 1.0, 2},   // 2.5
                                           SizeCase{9, 1000, 0.5, 4},   // 4.5 through ScaleX
                                           SizeCase{33, 333, 1.0, 11},  // 10.989
                                           SizeCase{50, -1000, 1.0, -50}, SizeCase{5, -500, 1.0, -2},  // -2.5
                                           SizeCase{50, 0, 1.0, 0}, SizeCase{0, 1000, 1.0, 0},
                                           SizeCase{50, 1000, kNaN, 0}, SizeCase{50, 1000, kInf, 0},
                                           SizeCase{50, 1000, -kInf, 0},
                                           SizeCase{8192, kMax, 1.0, kMax},  // 1.76e10 saturates
                                           SizeCase{8192, kMin, 1.0, kMin}));

// With no frame size, both sizes are 0, whatever the scale.
TEST(ImageSize, IsZeroWithoutPicture) {
  TLUImage image(nullptr);
  EXPECT_EQ(imageSizeX(image, std::nullopt), 0);
  EXPECT_EQ(imageSizeY(image, std::nullopt), 0);
}

struct AnchorCase {
  int32_t position;
  int32_t size;
  int anchor;  // ordinal of TLUPosHor / TLUPosVert
  int32_t expected;
};

class Anchor : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(Anchor, NamesLeftEdgeCentreOrRightEdge) {
  const AnchorCase c = GetParam();
  EXPECT_EQ(anchoredStart(c.position, c.size, static_cast<TLUPosHor>(c.anchor)), c.expected);
  EXPECT_EQ(anchoredStart(c.position, c.size, static_cast<TLUPosVert>(c.anchor)), c.expected);
}

// Ordinal 0 keeps the position, 1 subtracts half the size truncated toward zero, and 2 subtracts
// the whole size. For example, 100 - 99 / 2 = 100 - 49 = 51 and -7 - 3 / 2 = -7 - 1 = -8. kMin -
// kMax and kMax - kMin would overflow int32, and the results stay at kMin and kMax.
INSTANTIATE_TEST_SUITE_P(Cases, Anchor,
                         ::testing::Values(AnchorCase{100, 100, 0, 100}, AnchorCase{100, 100, 1, 50},
                                           AnchorCase{100, 100, 2, 0}, AnchorCase{100, 99, 1, 51},
                                           AnchorCase{100, -5, 1, 102},  // half of -5 truncates to -2
                                           AnchorCase{100, -5, 2, 105}, AnchorCase{-7, 3, 1, -8},
                                           AnchorCase{100, 100, 7, 100},  // unnamed ordinal: as the first
                                           AnchorCase{kMin, kMax, 2, kMin}, AnchorCase{kMax, kMin, 2, kMax}));

// Centred at 10 + 100 = 110, the 100 wide image starts at 60. Bottom-anchored at 20 + 100 = 120,
// the 62 high image starts at 58.
TEST(ImageAbsolutePosition, AddsTheParentsPosition) {
  TLUElement root(nullptr);
  auto* holder = new TLUElement(&root);
  holder->rX = 10;
  holder->rY = 20;
  auto* image = new TLUImage(holder);
  image->rX = 100;
  image->rY = 100.5;  // Y rounds half to even: 100
  image->PosHor = TLUPosHor::phCenter;
  image->PosVert = TLUPosVert::pvBottom;
  image->scaleMilli = 2000;
  const FrameSize frame{50, 31};  // 100 by 62 on screen
  EXPECT_EQ(imageAbsX(*image, frame), 10 + 100 - 50);
  EXPECT_EQ(imageAbsY(*image, frame), 20 + 100 - 62);
  // Without a picture the size is 0 and the anchors move nothing.
  EXPECT_EQ(imageAbsX(*image, std::nullopt), 110);
  EXPECT_EQ(imageAbsY(*image, std::nullopt), 120);
}

TEST(ImageChildOrigin, IsTheDrawnTopLeftCornerBeforeTheImagesOwnPosition) {
  TLUImage image(nullptr);
  image.rX = 100;
  image.PosHor = TLUPosHor::phCenter;
  image.PosVert = TLUPosVert::pvBottom;
  image.scaleMilli = 2000;
  image.ScaleY = 0.75;
  // Drawn size 100 by 45 (unrounded: 30 * 2 * 0.75); children then add the image's rX, rY.
  const PointD moved = imageChildOrigin(image, FrameSize{50, 30}, 7, 8);
  EXPECT_DOUBLE_EQ(moved.x, 7 - 50.0);
  EXPECT_DOUBLE_EQ(moved.y, 8 - 45.0);
  const PointD half = imageChildOrigin(image, FrameSize{5, 3}, 0, 0);  // 10 by 4.5: no rounding here
  EXPECT_DOUBLE_EQ(half.x, -5.0);
  EXPECT_DOUBLE_EQ(half.y, -4.5);
  const PointD unmoved = imageChildOrigin(image, std::nullopt, 7, 8);
  EXPECT_DOUBLE_EQ(unmoved.x, 7);
  EXPECT_DOUBLE_EQ(unmoved.y, 8);
  image.ScaleX = kNaN;
  EXPECT_DOUBLE_EQ(imageChildOrigin(image, FrameSize{50, 30}, 7, 8).x, 7);
}

// Unlike the child origin, the point is moved by adding the rounded size. The centre anchor adds
// 51 / 2 = 25, and the bottom anchor adds the whole 31; with no picture, the point is unchanged.
TEST(ImageChildHitPoint, MovesByTheRoundedSizeWithTruncatedHalves) {
  TLUImage image(nullptr);
  image.PosHor = TLUPosHor::phCenter;
  image.PosVert = TLUPosVert::pvBottom;
  const FrameSize frame{51, 31};
  EXPECT_EQ(imageChildHitPoint(image, frame, 100, 100), (PointI{125, 131}));
  image.PosHor = TLUPosHor::phLeft;
  EXPECT_EQ(imageChildHitPoint(image, frame, 100, 100), (PointI{100, 131}));
  EXPECT_EQ(imageChildHitPoint(image, std::nullopt, 100, 100), (PointI{100, 100}));
}

}  // namespace
}  // namespace lu

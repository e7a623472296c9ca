// The image area test against a small picture whose alpha is set texel by texel: the box, the excluded
// right and bottom edges, the threshold, the margin and where it makes the texel read land, the uniform
// scale with its half-to-even texel rounding, the turn, and inputs that must miss without harm.
#include "elements/image_hit_test.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace lu {
namespace {

// A picture of one frame whose texels are given; records the last texel read.
class FakeAlpha : public PictureAlpha {
 public:
  FakeAlpha(int width, int height, uint8_t alpha)
      : width_(width), height_(height), alpha_(width * height, alpha) {}
  FrameSize frameSize() const override { return {width_, height_}; }
  int alphaLevel() const override { return level; }
  uint32_t texel(int x, int y) const override {
    lastX = x;
    lastY = y;
    ++reads;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return (uint32_t{alpha_[y * width_ + x]} << 24) | 0x123456u;
  }
  void set(int x, int y, uint8_t alpha) { alpha_[y * width_ + x] = alpha; }

  int level = 2;
  mutable int lastX = -1, lastY = -1, reads = 0;

 private:
  int width_, height_;
  std::vector<uint8_t> alpha_;
};

TLUImage* placedImage(TLUElement* parent, double x, double y, TLUPosHor hor = TLUPosHor::phLeft,
                      TLUPosVert vert = TLUPosVert::pvTop) {
  auto* image = new TLUImage(parent);
  image->rX = x;
  image->rY = y;
  image->PosHor = hor;
  image->PosVert = vert;
  return image;
}

class ImageHit : public ::testing::Test {
 protected:
  TLUElement root_{nullptr};
};

TEST_F(ImageHit, FindsTheBoxWithoutItsRightAndBottomEdges) {
  FakeAlpha picture(10, 10, 255);
  const TLUImage& image = *placedImage(&root_, 100, 100);
  struct Probe {
    int x, y;
    bool hit;
  } probes[] = {{100, 105, true}, {109, 105, true},  {110, 105, false}, {99, 105, false},
                {105, 109, true}, {105, 110, false}, {105, 99, false},  {103, 104, true}};
  for (const Probe& p : probes) {
    EXPECT_EQ(imageAreaHit(image, &picture, p.x, p.y, 0, 0), p.hit) << p.x << "," << p.y;
  }
  EXPECT_FALSE(imageAreaHit(image, nullptr, 105, 105, 0, 0)) << "no picture";
}

TEST_F(ImageHit, NeedsAlphaAboveTheThresholdUnlessThePictureHasNoAlpha) {
  FakeAlpha picture(10, 10, 0);
  picture.set(5, 5, 1);
  picture.set(6, 5, 128);
  const TLUImage& image = *placedImage(&root_, 0, 0);
  EXPECT_FALSE(imageAreaHit(image, &picture, 4, 5, 0, 0)) << "fully transparent texel";
  EXPECT_TRUE(imageAreaHit(image, &picture, 5, 5, 0, 0));
  EXPECT_TRUE(imageAreaHit(image, &picture, 6, 5, 0, 127));
  EXPECT_FALSE(imageAreaHit(image, &picture, 6, 5, 0, 128)) << "equal to the threshold is not above it";
  picture.level = 0;
  picture.reads = 0;
  EXPECT_TRUE(imageAreaHit(image, &picture, 4, 5, 0, 0));
  EXPECT_EQ(picture.reads, 0) << "no texel is read for a picture without alpha";
  EXPECT_FALSE(imageAreaHit(image, &picture, 10, 5, 0, 0)) << "the box still bounds it";
}

// The margin grows the box by 2m along each axis; the texel is read at the offset from the grown box's
// corner scaled back, so it lies 0, m or 2m pixels right of the texel under the point.
struct MarginCase {
  TLUPosHor hor;
  TLUPosVert vert;
  int pointX, pointY;
  bool hit;
  int texelX, texelY;  // -1: no texel read
};

class ImageHitMargin : public ::testing::TestWithParam<MarginCase> {};

TEST_P(ImageHitMargin, GrowsTheBoxAndShiftsTheTexelRead) {
  const MarginCase c = GetParam();
  TLUElement root(nullptr);
  FakeAlpha picture(10, 10, 255);
  const TLUImage& image = *placedImage(&root, 100, 100, c.hor, c.vert);
  EXPECT_EQ(imageAreaHit(image, &picture, c.pointX, c.pointY, 2, 0), c.hit);
  EXPECT_EQ(picture.lastX, c.texelX);
  EXPECT_EQ(picture.lastY, c.texelY);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageHitMargin,
                         ::testing::Values(
                             // phLeft: box 100..114; the whole margin lies right of the picture.
                             MarginCase{TLUPosHor::phLeft, TLUPosVert::pvTop, 103, 104, true, 3, 4},
                             MarginCase{TLUPosHor::phLeft, TLUPosVert::pvTop, 99, 104, false, -1, -1},
                             MarginCase{TLUPosHor::phLeft, TLUPosVert::pvTop, 112, 104, false, -1,
                                        -1},  // in the box, beyond the frame
                             // phCenter: box 93..107; the point at the anchor reads texel 7, not 5.
                             MarginCase{TLUPosHor::phCenter, TLUPosVert::pvCenter, 100, 100, true, 7, 7},
                             MarginCase{TLUPosHor::phCenter, TLUPosVert::pvCenter, 93, 100, true, 0, 7},
                             MarginCase{TLUPosHor::phCenter, TLUPosVert::pvCenter, 92, 100, false, -1, -1},
                             // phRight: picture 90..100, box 86..100 (centre X - 7); the texel read lies 2m
                             // right of the one under the point, so a point just left of the picture still
                             // finds its texel 3, and the picture's own right part reads beyond the frame.
                             MarginCase{TLUPosHor::phRight, TLUPosVert::pvBottom, 95, 95, true, 9, 9},
                             MarginCase{TLUPosHor::phRight, TLUPosVert::pvBottom, 89, 89, true, 3, 3},
                             MarginCase{TLUPosHor::phRight, TLUPosVert::pvBottom, 98, 95, false, -1, -1},
                             MarginCase{TLUPosHor::phRight, TLUPosVert::pvBottom, 101, 95, false, -1, -1}));

TEST_F(ImageHit, ReadsTheTexelScaledBackByTheUniformScaleOnly) {
  FakeAlpha picture(10, 10, 0);
  picture.set(2, 5, 255);
  TLUImage& image = *placedImage(&root_, 0, 0);
  image.scaleMilli = 2000;  // box 20 by 20, centre (10, 10)
  image.ScaleX = 0.5;       // takes no part
  // u = 5 exactly: 5 * 1000 / 2000 = 2.5 rounds to the even 2.
  EXPECT_TRUE(imageAreaHit(image, &picture, 5, 10, 0, 0));
  EXPECT_EQ(picture.lastX, 2);
  EXPECT_EQ(picture.lastY, 5);
  EXPECT_FALSE(imageAreaHit(image, &picture, 7, 10, 0, 0)) << "u 7 reads texel 4 (3.5 to even)";
  EXPECT_EQ(picture.lastX, 4);
  EXPECT_FALSE(imageAreaHit(image, &picture, 15, 10, 0, 0)) << "ScaleX does not shrink the box";
  EXPECT_EQ(picture.lastX, 8);
}

TEST_F(ImageHit, TurnsClockwiseWithTheImage) {
  FakeAlpha picture(20, 10, 255);  // a wide bar
  TLUImage& image = *placedImage(&root_, 100, 100, TLUPosHor::phCenter, TLUPosVert::pvCenter);
  EXPECT_TRUE(imageAreaHit(image, &picture, 108, 100, 0, 0));
  EXPECT_FALSE(imageAreaHit(image, &picture, 100, 108, 0, 0));
  image.angleMilli = 90000;  // a quarter turn clockwise: the bar stands upright, its right end at the bottom
  EXPECT_FALSE(imageAreaHit(image, &picture, 108, 100, 0, 0));
  EXPECT_TRUE(imageAreaHit(image, &picture, 100, 108, 0, 0));
  EXPECT_EQ(picture.lastX, 18);
  EXPECT_EQ(picture.lastY, 5);
  EXPECT_TRUE(imageAreaHit(image, &picture, 100, 92, 0, 0));
  EXPECT_EQ(picture.lastX, 2);
}

TEST_F(ImageHit, MissesSafelyForDegenerateOrHugeInput) {
  FakeAlpha picture(10, 10, 255);
  TLUImage& image = *placedImage(&root_, 0, 0);
  image.scaleMilli = 0;
  EXPECT_FALSE(imageAreaHit(image, &picture, 0, 0, 0, 0)) << "scale 0";
  image.scaleMilli = 400;  // 10 * 0.4 = 4 wide
  EXPECT_TRUE(imageAreaHit(image, &picture, 1, 1, 0, 0));
  image.scaleMilli = 40;  // 0.4 rounds to 0: never hit
  EXPECT_FALSE(imageAreaHit(image, &picture, 0, 0, 0, 0));
  image.scaleMilli = -1000;  // a negative box has a negative half-size: nothing lies within it
  EXPECT_FALSE(imageAreaHit(image, &picture, -5, -5, 0, 0));
  image.scaleMilli = 1000;
  FakeAlpha empty(0, 0, 255);
  EXPECT_FALSE(imageAreaHit(image, &empty, 0, 0, 0, 0)) << "empty frame";
  // Huge margin and scale: the box is enormous but the texel read stays bounded.
  const int32_t maxI = std::numeric_limits<int32_t>::max();
  EXPECT_FALSE(imageAreaHit(image, &picture, maxI, maxI, maxI, 0));
  image.scaleMilli = maxI;
  FakeAlpha big(8192, 8192, 255);
  EXPECT_TRUE(imageAreaHit(image, &big, 1000, 1000, 0, 0));
  EXPECT_EQ(big.lastX, 0);
  EXPECT_FALSE(imageAreaHit(image, &big, std::numeric_limits<int32_t>::min(), 0, maxI, 0));
}

}  // namespace
}  // namespace lu

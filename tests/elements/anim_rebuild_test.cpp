// The animation frame table: frame counts and key starts, linear motion and opacity, splines through the
// key positions (checked against curves worked out by hand: a line stays a line, three nodes give the
// parabola through them, four nodes give the hand-solved parabolically terminated spline), cross-fades,
// partners and ids, direction frames, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "anim_test_support.h"
#include "base/log.h"

namespace lu {
namespace {

using testing::addImage;
using testing::addKey;

class AnimRebuild : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures_.add("BALL", 20, 10);
    pictures_.add("STAR", 30, 30);
  }
  AnimFrameTable build() { return buildAnimFrames(anim_, pictures_); }
  // The sprite of frame p at `index`, checked to exist.
  AnimSprite sprite(const AnimFrameTable& table, int32_t p, size_t index = 0) {
    const auto frame = table.frame(p);
    EXPECT_GT(frame.size(), index) << "frame " << p;
    return frame.size() > index ? frame[index] : AnimSprite{};
  }
  uint32_t alpha(const AnimSprite& s) { return s.colour >> 24; }

  TLUAnim anim_{nullptr};
  testing::NamedPictures pictures_;
};

TEST_F(AnimRebuild, KeysCountTheirFramesEvenWithoutImages) {
  addKey(anim_, 9);
  addKey(anim_, 4);
  addKey(anim_, 0);
  const AnimFrameTable table = build();
  EXPECT_EQ(table.frameCount(), 16);
  for (int p = 0; p < 16; ++p) EXPECT_TRUE(table.frame(p).empty());
  EXPECT_TRUE(table.frame(-1).empty());
  EXPECT_TRUE(table.frame(16).empty());
}

TEST_F(AnimRebuild, KeyImagesStartAtTheirKeysFirstFrame) {
  addKey(anim_, 9);
  addImage(addKey(anim_, 4), "", "BALL", 0);
  addImage(addKey(anim_, 0), "", "STAR", 0);
  const AnimFrameTable table = build();
  EXPECT_TRUE(table.frame(9).empty());
  EXPECT_EQ(sprite(table, 10).picture, pictures_.entry("BALL"));
  EXPECT_EQ(sprite(table, 14).picture, pictures_.entry("BALL"));
  EXPECT_EQ(sprite(table, 15).picture, pictures_.entry("STAR"));
}

TEST_F(AnimRebuild, MovesLinearlyToThePartnerInTheNextKey) {
  TLUImage* first = addImage(addKey(anim_, 9), "BALL", "BALL", 0, 40);
  first->colour = 0xFF123456u;
  first->hxDrawFx = 260;
  first->Anim = 0;
  TLUAnKey* second = addKey(anim_, 0);
  second->rX = 50;  // the key's own position counts
  addImage(second, "BALL", "BALL", 50, 20);
  const AnimFrameTable table = build();
  ASSERT_EQ(table.frameCount(), 11);
  for (int f = 0; f <= 10; ++f) {
    const AnimSprite s = sprite(table, f);
    // Left edge 0, 10, ... 100; centre 10 to the right of it and 5 below the top edge.
    EXPECT_DOUBLE_EQ(s.x, 10 * f + 10.0) << f;
    EXPECT_DOUBLE_EQ(s.y, 40 - 2 * f + 5.0) << f;
    EXPECT_EQ(s.scale, 1.0);
    if (f < 10) {  // frame 10 shows the second key's image
      EXPECT_EQ(s.colour, 0xFF123456u);
      EXPECT_EQ(s.code, 260u);
    }
  }
}

TEST_F(AnimRebuild, InterpolatesScaleAngleAndOpacity) {
  TLUImage* a = addImage(addKey(anim_, 4), "BALL", "BALL", 0);
  a->colour = 0xFF0000FFu;
  a->scaleMilli = 1000;
  a->angleMilli = 0;
  a->ScaleX = 1;
  TLUImage* b = addImage(addKey(anim_, 0), "BALL", "BALL", 0);
  b->colour = 0x0000FF00u;  // the tint is not interpolated, only the alpha
  b->scaleMilli = 2000;
  b->angleMilli = 500000;  // 500 degrees: plain linear, no wrap
  b->ScaleX = 3;
  const AnimFrameTable table = build();
  const uint32_t alphas[] = {255, 204, 153, 102, 51};
  for (int f = 0; f < 5; ++f) {
    const AnimSprite s = sprite(table, f);
    EXPECT_EQ(alpha(s), alphas[f]) << f;
    EXPECT_EQ(s.colour & 0xFFFFFFu, 0x0000FFu);
    EXPECT_DOUBLE_EQ(s.scale, 1 + 0.2 * f);
    EXPECT_DOUBLE_EQ(s.angle, 100.0 * f);
    EXPECT_DOUBLE_EQ(s.scaleX, 1 + 0.4 * f);
    EXPECT_DOUBLE_EQ(s.x, 10 * (1 + 0.2 * f));  // the centre follows the growing scale
  }
}

TEST_F(AnimRebuild, OpacityStepsRoundHalfToEven) {
  TLUImage* a = addImage(addKey(anim_, 3), "BALL", "BALL", 0);
  a->colour = 0x0A000000u;  // 10
  TLUImage* b = addImage(addKey(anim_, 0), "BALL", "BALL", 0);
  b->colour = 0x0C000000u;  // 12: steps of 0.5
  const AnimFrameTable table = build();
  // 10 + round(0), round(0.5) = 0, round(1.0) = 1, round(1.5) = 2
  EXPECT_EQ(alpha(sprite(table, 0)), 10u);
  EXPECT_EQ(alpha(sprite(table, 1)), 10u);
  EXPECT_EQ(alpha(sprite(table, 2)), 11u);
  EXPECT_EQ(alpha(sprite(table, 3)), 12u);
}

// Splines: an image whose centre passes the given x at consecutive keys of `counts`.
class AnimSpline : public AnimRebuild {
 protected:
  void keys(std::initializer_list<std::pair<uint16_t, double>> keysAndCentres) {
    anim_.Interpol = true;
    for (auto [count, centre] : keysAndCentres) addImage(addKey(anim_, count), "BALL", "BALL", centre - 10);
  }
};

TEST_F(AnimSpline, ThreeNodesGiveTheParabolaThroughThem) {
  keys({{9, 0}, {9, 100}, {9, 0}});
  const AnimFrameTable table = build();
  ASSERT_EQ(table.frameCount(), 30);
  for (int p = 0; p < 30; ++p) EXPECT_NEAR(sprite(table, p).x, 20.0 * p - p * p, 1e-9) << p;
  EXPECT_NEAR(sprite(table, 5).x, 75, 1e-9);
  EXPECT_NEAR(sprite(table, 15).x, 75, 1e-9);
  EXPECT_NEAR(sprite(table, 25).x, -125, 1e-9);  // the last key continues the last piece
}

TEST_F(AnimSpline, UnevenKeysOnAParabolaStayOnIt) {
  keys({{4, 1}, {9, 36}, {2, 406}});  // q(p) = 2p^2 - 3p + 1 at p = 0, 5, 15
  const AnimFrameTable table = build();
  for (int p = 0; p < table.frameCount(); ++p) EXPECT_NEAR(sprite(table, p).x, 2.0 * p * p - 3 * p + 1, 1e-9);
}

TEST_F(AnimSpline, AStraightLineStaysStraight) {
  keys({{2, 7}, {6, 16}, {0, 37}, {4, 40}});  // 3p + 7 at p = 0, 3, 10, 11
  const AnimFrameTable table = build();
  for (int p = 0; p < table.frameCount(); ++p) EXPECT_NEAR(sprite(table, p).x, 3.0 * p + 7, 1e-9) << p;
}

TEST_F(AnimSpline, TwoKeysMoveAtConstantSpeed) {
  keys({{9, 0}, {9, 100}});
  const AnimFrameTable table = build();
  EXPECT_NEAR(sprite(table, 5).x, 50, 1e-9);
  EXPECT_NEAR(sprite(table, 15).x, 150, 1e-9);
}

TEST_F(AnimSpline, FourNodesFollowTheHandSolvedSpline) {
  // Nodes 0, 100, 0, 100 at p = 0, 4, 8, 12. With parabolic ends the second derivatives (per unit of p/4)
  // solve 5M1 + M2 = -1200, M1 + 5M2 = 1200: M1 = -300, M2 = 300.
  keys({{3, 0}, {3, 100}, {3, 0}, {3, 100}});
  const AnimFrameTable table = build();
  EXPECT_NEAR(sprite(table, 2).x, 87.5, 1e-9);     // first piece: 250t - 150t^2 at t = 0.5
  EXPECT_NEAR(sprite(table, 5).x, 79.6875, 1e-9);  // middle piece at t = 1.25
  EXPECT_NEAR(sprite(table, 6).x, 50, 1e-9);       // its midpoint: the mean, as M1 + M2 = 0
  EXPECT_NEAR(sprite(table, 14).x, 262.5, 1e-9);   // the last piece continued to t = 3.5
}

TEST_F(AnimSpline, ScalesFollowOnlyWithInterpolSc) {
  anim_.Interpol = true;
  TLUImage* images[3];
  const int32_t scales[] = {1000, 3000, 1000};
  for (int k = 0; k < 3; ++k) {
    images[k] = addImage(addKey(anim_, 9), "BALL", "BALL", 0);
    images[k]->scaleMilli = scales[k];
  }
  AnimFrameTable table = build();
  // Scale parabola through 1, 3, 1 at p = 0, 10, 20: 1 + 0.4p - 0.02p^2.
  EXPECT_NEAR(sprite(table, 5).scale, 2.5, 1e-9);
  images[0]->InterpolSc = false;
  table = build();
  EXPECT_NEAR(sprite(table, 5).scale, 2.0, 1e-12) << "linear from 1 to 3";
  EXPECT_NEAR(sprite(table, 15).scale, 2.5, 1e-9) << "the second key's image still follows";
  images[1]->Interpol = false;
  table = build();
  EXPECT_DOUBLE_EQ(sprite(table, 12).x, 0 + 10 * (3 - 0.2 * 2)) << "linear centre with linear scale";
}

TEST_F(AnimSpline, NeedsTheAnimationsInterpolAndAnId) {
  keys({{9, 0}, {9, 100}, {9, 0}});
  anim_.Interpol = false;
  AnimFrameTable table = build();
  EXPECT_DOUBLE_EQ(sprite(table, 5).x, 50);
  EXPECT_DOUBLE_EQ(sprite(table, 25).x, 0) << "the last key stands still without a next key";
}

TEST_F(AnimSpline, SameIdTwiceInAKeyKeepsTheFirstNode) {
  anim_.Interpol = true;
  const double centres[] = {0, 100, 0};
  for (double c : centres) {
    TLUAnKey* key = addKey(anim_, 9);
    addImage(key, "BALL", "BALL", c - 10);
    addImage(key, "BALL", "BALL", c + 500);  // a second image with the same Id
  }
  const AnimFrameTable table = build();
  EXPECT_NEAR(sprite(table, 5, 0).x, 75, 1e-9);
  EXPECT_NEAR(sprite(table, 5, 1).x, 75, 1e-9) << "both follow the one track";
}

TEST_F(AnimSpline, IdsDifferingInCaseArePartnersButSeparateTracks) {
  anim_.Interpol = true;
  addImage(addKey(anim_, 9), "Ball", "BALL", -10);
  addImage(addKey(anim_, 9), "BALL", "BALL", 90);
  addImage(addKey(anim_, 9), "Ball", "BALL", -10);
  const AnimFrameTable table = build();
  // "Ball" has nodes at 0 and 20 (both centre 0): a flat line. "BALL" has one node: no curve, so the
  // second key moves linearly from 100 back to 0.
  EXPECT_NEAR(sprite(table, 5).x, 0, 1e-9);
  EXPECT_NEAR(sprite(table, 15).x, 50, 1e-9);
}

TEST_F(AnimRebuild, ImagesWithoutPartnerOrPictureAreLeftOut) {
  TLUAnKey* k0 = addKey(anim_, 2);
  addImage(k0, "DOOR", "BALL", 0);     // no DOOR in the next key: not shown
  addImage(k0, "", "STAR", 5);         // no Id: stands still
  addImage(k0, "GONE", "MISSING", 0);  // no picture
  addImage(k0, "LOST", "BALL", 0);     // partner has no picture
  addImage(k0, "KEPT", "BALL", 0);
  TLUAnKey* k1 = addKey(anim_, 0);
  addImage(k1, "LOST", "MISSING", 0);
  addImage(k1, "GONE", "BALL", 0);
  addImage(k1, "KEPT", "BALL", 30);
  const AnimFrameTable table = build();
  ASSERT_EQ(table.frame(0).size(), 2u);
  EXPECT_EQ(sprite(table, 0, 0).picture, pictures_.entry("STAR"));
  EXPECT_DOUBLE_EQ(sprite(table, 2, 0).x, 5 + 15);
  EXPECT_DOUBLE_EQ(sprite(table, 2, 1).x, 20 + 10);
  // Last key, no next key: every usable image stands still, Id or not.
  ASSERT_EQ(table.frame(3).size(), 2u);
  EXPECT_DOUBLE_EQ(sprite(table, 3, 0).x, 10);
  EXPECT_DOUBLE_EQ(sprite(table, 3, 1).x, 40);
}

TEST_F(AnimRebuild, RepeatingLeadsTheLastKeyBackToTheFirst) {
  anim_.Rep = true;
  addImage(addKey(anim_, 0), "BALL", "BALL", 0);
  addImage(addKey(anim_, 1), "BALL", "BALL", 100);
  const AnimFrameTable table = build();
  EXPECT_DOUBLE_EQ(sprite(table, 1).x, 110);
  EXPECT_DOUBLE_EQ(sprite(table, 2).x, 60) << "half way back to the first key";
}

TEST_F(AnimRebuild, ChangeOfPictureWithoutMorphJumps) {
  TLUImage* a = addImage(addKey(anim_, 3), "BALL", "BALL", 0);
  a->colour = 0x80FFFFFFu;
  TLUImage* b = addImage(addKey(anim_, 0), "BALL", "STAR", 100);
  b->colour = 0x00FFFFFFu;
  const AnimFrameTable table = build();
  for (int f = 0; f < 4; ++f) {
    ASSERT_EQ(table.frame(f).size(), 1u);
    EXPECT_EQ(sprite(table, f).picture, pictures_.entry("BALL"));
    EXPECT_DOUBLE_EQ(sprite(table, f).x, 10);
    EXPECT_EQ(sprite(table, f).colour, 0x80FFFFFFu);
  }
  EXPECT_EQ(sprite(table, 4).picture, pictures_.entry("STAR"));
}

TEST_F(AnimRebuild, CrossFadesWhenTheKeyMorphs) {
  TLUImage* a = addImage(addKey(anim_, 10, true), "BALL", "BALL", 0, 0);
  a->colour = 0xFF0000FFu;
  TLUImage* b = addImage(addKey(anim_, 0), "BALL", "STAR", 100, 50);
  b->colour = 0xFF00FF00u;
  b->hxDrawFx = 260;
  b->Anim = 2;
  const AnimFrameTable table = build();
  // g = 255 - 6.4f, then 223 - 44.6(f - 5); the new one 44.6f, then 223 + 6.4(f - 5); rounded half to even.
  const uint32_t oldAlpha[] = {255, 249, 242, 236, 229, 223, 178, 134, 89, 45, 0};
  const uint32_t newAlpha[] = {0, 45, 89, 134, 178, 223, 229, 236, 242, 249, 255};
  for (int f = 0; f <= 10; ++f) {
    ASSERT_EQ(table.frame(f).size(), 2u);
    const AnimSprite o = sprite(table, f, 0);
    const AnimSprite n = sprite(table, f, 1);
    EXPECT_EQ(o.colour, (oldAlpha[f] << 24) | 0x0000FFu) << f;
    EXPECT_EQ(n.colour, (newAlpha[f] << 24) | 0x00FF00u) << f;
    EXPECT_EQ(o.picture, pictures_.entry("BALL"));
    EXPECT_EQ(n.picture, pictures_.entry("STAR"));
    EXPECT_DOUBLE_EQ(o.x, 10);
    EXPECT_DOUBLE_EQ(o.y, 5);
    EXPECT_DOUBLE_EQ(n.x, 115);
    EXPECT_DOUBLE_EQ(n.y, 65);
    EXPECT_EQ(n.frame, 2);
    EXPECT_EQ(n.code, 260u);
    EXPECT_EQ(o.code, 1284u);
  }
}

TEST_F(AnimRebuild, ASingleFrameMorphShowsTheNewPictureFully) {
  TLUImage* a = addImage(addKey(anim_, 0, true), "BALL", "BALL", 0);
  a->colour = 0xFFFFFFFFu;
  TLUImage* b = addImage(addKey(anim_, 0), "BALL", "BALL", 0);
  b->Anim = 1;  // same picture, another frame: a change as well
  b->colour = 0xC0FFFFFFu;
  const AnimFrameTable table = build();
  ASSERT_EQ(table.frame(0).size(), 2u);
  EXPECT_EQ(alpha(sprite(table, 0, 0)), 0u);
  EXPECT_EQ(alpha(sprite(table, 0, 1)), 0xC0u);
  EXPECT_EQ(sprite(table, 0, 1).frame, 1);
}

struct DirectionCase {
  double animAngle;
  int32_t angleMilli;
  int32_t anim;
  int32_t frame;
  double angle;
};

class AnimDirection : public AnimRebuild, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(AnimDirection, FrameMinusOnePicksOneOfSixteen) {
  const DirectionCase c = GetParam();
  anim_.Angle = c.animAngle;
  TLUImage* image = addImage(addKey(anim_, 0), "", "BALL", 0);
  image->angleMilli = c.angleMilli;
  image->Anim = c.anim;
  const AnimSprite s = sprite(build(), 0);
  EXPECT_EQ(s.frame, c.frame);
  EXPECT_NEAR(s.angle, c.angle, 1e-9);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, AnimDirection,
                         ::testing::Values(DirectionCase{0, 100000, -1, 4, 10},
                                           DirectionCase{0, 359990, -1, 15, 22.49},
                                           DirectionCase{30, 100000, -1, 5, 17.5},  // 130 degrees
                                           DirectionCase{0, -10000, -1, 15, 12.5},  // 350 degrees
                                           DirectionCase{0, 725000, -1, 0, 5},      // 5 degrees
                                           DirectionCase{0, 22400, -1, 0, 22.4},    // 224 tenths: d 0
                                           DirectionCase{0, 22500, -1, 1, 0},       // 225 tenths: d 1
                                           DirectionCase{0, 200000000, -1, 0, 0},   // beyond 100000: 0
                                           DirectionCase{kNaN, 100000, -1, 0, 0},   // not a number: 0
                                           DirectionCase{30, 100000, 2, 2, 100}));  // other frames keep

TEST_F(AnimRebuild, BadInputGivesEmptyOrHarmlessTables) {
  EXPECT_EQ(build().frameCount(), 0) << "no keys";
  TLUImage* image = addImage(addKey(anim_, 5), "BALL", "BALL", 0);
  AnimFrameTable table = build();
  EXPECT_EQ(table.frameCount(), 6) << "one key";
  EXPECT_DOUBLE_EQ(sprite(table, 5).x, 10);
  image->ScaleX = kNaN;
  anim_.Interpol = true;
  addImage(addKey(anim_, 5), "BALL", "BALL", 50)->ScaleX = 2;
  addImage(addKey(anim_, 5), "BALL", "BALL", 0);
  table = build();
  EXPECT_EQ(table.frameCount(), 18);
  EXPECT_NEAR(sprite(table, 6).x, 60, 1e-9) << "the x curve is unharmed";
  EXPECT_TRUE(std::isnan(sprite(table, 3).scaleX)) << "the NaN moves linearly, the draw shows nothing";
  new TLUElement(&anim_);  // a child that is not a key takes no part
  EXPECT_EQ(build().frameCount(), 18);
}

TEST_F(AnimRebuild, RefusesTablesBeyondTheLimit) {
  for (int k = 0; k < 100; ++k) addImage(addKey(anim_, 65535), "", "BALL", 0);
  LogCapture log;
  EXPECT_EQ(build().frameCount(), 0);
  EXPECT_TRUE(log.contains("frames"));
}

TEST(ClampFramePos, WrapsOrStopsAtTheEnd) {
  EXPECT_EQ(clampFramePos(5, 16, false), 5);
  EXPECT_EQ(clampFramePos(16, 16, false), 15);
  EXPECT_EQ(clampFramePos(16, 16, true), 0);
  EXPECT_EQ(clampFramePos(-3, 16, false), -3);
  EXPECT_EQ(clampFramePos(0, 0, false), -1);
  EXPECT_EQ(clampFramePos(0, 0, true), 0);
}

}  // namespace
}  // namespace lu

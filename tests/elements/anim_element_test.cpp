// The animation through its behaviour class in a running session: the frame table built from real keys and
// pictures (key starts, linear motion, opacity, splines, cross-fades, direction frames, partners), when it
// is rebuilt, the frame counter with its scripts, the script names, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "anim_session.h"

namespace lu {
namespace {

using testing::AnimSession;

// Fixture with a 20 by 10 and a 16 by 16 picture and one animation under the root; sprite x and y
// are centres, so a ball with left edge L and top T has x = L + 10 and y = T + 5.
class AnimElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.writePicture("ball.png", 20, 10);
    game.writePicture("star.png", 16, 16);
    anim = game.addAnim(game.root());
    ASSERT_NE(anim, nullptr);
  }
  // Loads the pictures and builds the table, as the first draw does.
  void load() { anim->LoadMedia(); }
  // Returns the sprites of frame p in the current table; frame numbers outside the table give an
  // empty span.
  std::span<const AnimSprite> frame(int32_t p) const { return anim->frameTable().frame(p); }
  // Opacity sits in the top byte of the sprite colour, the RGB in the lower three.
  uint32_t alpha(const AnimSprite& sprite) const { return sprite.colour >> 24; }

  AnimSession game;
  AnimElement* anim = nullptr;
};

// A key with Count c lasts c + 1 frames, so counts 9, 4 and 0 give 10 + 5 + 1 = 16 frames.
TEST_F(AnimElementTest, KeysLastCountPlusOneFramesEach) {
  const int counts[] = {9, 4, 0};
  const int lefts[] = {5, 50, 300};
  for (int k = 0; k < 3; ++k)
    AnimSession::addImage(*AnimSession::addKey(*anim, counts[k]), "", "ball.png", lefts[k]);
  load();
  ASSERT_EQ(anim->frameCount(), 16);
  // Each key's image stands still over its own frames: 0-9, 10-14, 15.
  const struct { int firstFrame, lastFrame, left; } spans[] = {{0, 9, 5}, {10, 14, 50}, {15, 15, 300}};
  for (const auto& span : spans) {
    for (int p = span.firstFrame; p <= span.lastFrame; ++p) {
      ASSERT_EQ(frame(p).size(), 1u) << p;
      EXPECT_EQ(frame(p)[0].x, span.left + 10.0) << p;  // the centre: left edge + half of 20
      EXPECT_EQ(frame(p)[0].y, 5.0) << p;
    }
  }
}

// Ids "BALL" and "ball" pair up across keys regardless of case; over the first key's 10 frames the
// centre moves 10 pixels right and 4 down per frame, and frame 10 belongs to the last key at its
// own position.
TEST_F(AnimElementTest, ImageMovesLinearlyToItsPartner) {
  TLUImage* from = AnimSession::addImage(*AnimSession::addKey(*anim, 9), "BALL", "ball.png", 0, 0);
  TLUImage* to = AnimSession::addImage(*AnimSession::addKey(*anim, 0), "ball", "ball.png", 100, 40);
  from->setProperty("hxTrans", int64_t{255});
  to->setProperty("hxTrans", int64_t{0});
  load();
  ASSERT_EQ(anim->frameCount(), 11);
  for (int p = 0; p <= 10; ++p) {
    ASSERT_EQ(frame(p).size(), 1u);
    EXPECT_DOUBLE_EQ(frame(p)[0].x - 10, 10.0 * p) << p;  // left edge 0, 10, ..., 90, then 100
    EXPECT_DOUBLE_EQ(frame(p)[0].y - 5, 4.0 * p) << p;
  }
  // 255 toward 0 over ten frames: 255 + round(-25.5 f), the step rounded half to even.
  const uint32_t alphas[] = {255, 229, 204, 179, 153, 127, 102, 77, 51, 25};
  // Frame 3: the step -76.5 rounds to the even -76, giving 179; frame 5: -127.5 rounds to -128,
  // giving 127.
  for (int p = 0; p < 10; ++p) EXPECT_EQ(alpha(frame(p)[0]), alphas[p]) << p;
  EXPECT_EQ(alpha(frame(10)[0]), 0u);  // the last key stands at its own values
}

// Over five frames 255 falls by exactly 51 a frame, so no rounding enters; frame 5 belongs to the
// last key at 0.
TEST_F(AnimElementTest, OpacityStepsOverAShortKey) {
  AnimSession::addImage(*AnimSession::addKey(*anim, 4), "BALL", "ball.png", 0)
      ->setProperty("hxTrans", int64_t{255});
  AnimSession::addImage(*AnimSession::addKey(*anim, 0), "BALL", "ball.png", 0)
      ->setProperty("hxTrans", int64_t{0});
  load();
  const uint32_t expected[] = {255, 204, 153, 102, 51};
  for (int p = 0; p < 5; ++p) EXPECT_EQ(alpha(frame(p)[0]), expected[p]) << p;
}

// Three keys of ten frames each place centres 0, 100 and 0 at frames 0, 10 and 20, giving 30
// frames.
TEST_F(AnimElementTest, SplinePassesThroughTheKeysAndContinuesTheLastPiece) {
  anim->Interpol = true;
  // Centres 0, 100, 0: left edges 10 less.
  for (int left : {-10, 90, -10})
    AnimSession::addImage(*AnimSession::addKey(*anim, 9), "BALL", "ball.png", left);
  load();
  ASSERT_EQ(anim->frameCount(), 30);
  for (int p = 0; p < 30; ++p) {
    // The curve is the parabola 20p - p² up to frame 10 and 100 - (p - 10)² after, e.g. 75 at
    // frames 5 and 15; unlike linear motion, the last key's frames 20 to 29 keep following the
    // last piece, reaching -125 at frame 25.
    const double expected = p <= 10 ? 20.0 * p - p * p : 100.0 - (p - 10.0) * (p - 10.0);
    ASSERT_EQ(frame(p).size(), 1u);
    EXPECT_NEAR(frame(p)[0].x, expected, 1e-9) << p;
  }
  EXPECT_NEAR(frame(5)[0].x, 75, 1e-9);
  EXPECT_NEAR(frame(15)[0].x, 75, 1e-9);
  EXPECT_NEAR(frame(25)[0].x, -125, 1e-9);
}

TEST_F(AnimElementTest, TwoKeySplineIsTheStraightLine) {
  anim->Interpol = true;
  AnimSession::addImage(*AnimSession::addKey(*anim, 9), "BALL", "ball.png", 0);
  AnimSession::addImage(*AnimSession::addKey(*anim, 9), "BALL", "ball.png", 50);
  load();
  for (int p = 0; p < 20; ++p) EXPECT_NEAR(frame(p)[0].x, 10 + 5.0 * p, 1e-9) << p;
}

// Partner matching ignores case but curve tracks keep exact Ids, so "Ball" and "BALL" are partners
// yet each builds its own curve.
TEST_F(AnimElementTest, IdsDifferingInCaseArePartnersButSeparateTracks) {
  anim->Interpol = true;
  AnimSession::addImage(*AnimSession::addKey(*anim, 9), "Ball", "ball.png", 0);
  AnimSession::addImage(*AnimSession::addKey(*anim, 9), "BALL", "ball.png", 100);
  AnimSession::addImage(*AnimSession::addKey(*anim, 0), "BALL", "ball.png", 0);
  load();
  // "Ball" has a single node: no curve, so it moves linearly toward its partner "BALL".
  for (int p = 0; p < 10; ++p) EXPECT_NEAR(frame(p)[0].x, 10 + 10.0 * p, 1e-9) << p;
  // "BALL" has two nodes (frames 10 and 20): the straight line through them.
  for (int p = 10; p <= 20; ++p) EXPECT_NEAR(frame(p)[0].x, 110 - 10.0 * (p - 10), 1e-9) << p;
}

// Only the first "BALL" of the key gives a curve node (left 0); the second, at left 500, is drawn
// along that same curve instead of at its own position.
TEST_F(AnimElementTest, SameIdTwiceInAKeyKeepsTheFirstNode) {
  anim->Interpol = true;
  TLUAnKey* first = AnimSession::addKey(*anim, 9);
  AnimSession::addImage(*first, "BALL", "ball.png", 0);
  AnimSession::addImage(*first, "BALL", "ball.png", 500);
  AnimSession::addImage(*AnimSession::addKey(*anim, 9), "BALL", "ball.png", 100);
  load();
  // Both images of the first key follow the one curve from the first image's node to the next key's.
  ASSERT_EQ(frame(0).size(), 2u);
  for (int p = 0; p < 10; ++p) {
    for (const AnimSprite& sprite : frame(p)) EXPECT_NEAR(sprite.x, 10 + 10.0 * p, 1e-9) << p;
  }
}

// The third argument of addKey marks a cross-fade key; Count 10 gives frames 0 to 10 plus the last
// key's frame 11, so 12, and every fade frame holds the old sprite first and the new one second.
TEST_F(AnimElementTest, CrossFadeAlphasAndPositions) {
  TLUImage* old = AnimSession::addImage(*AnimSession::addKey(*anim, 10, true), "BALL", "ball.png", 0);
  AnimSession::addImage(*AnimSession::addKey(*anim, 0), "BALL", "star.png", 200, 30);
  old->setProperty("hxColor", int64_t{0x123456});
  load();
  ASSERT_EQ(anim->frameCount(), 12);
  // Worked by hand from the fade: the old picture 255 - 6.4 f, then 223 - 44.6 (f - 5); the new one
  // 44.6 f, then 223 + 6.4 (f - 5); rounded half to even.
  const uint32_t oldAlphas[] = {255, 249, 242, 236, 229, 223, 178, 134, 89, 45, 0};
  const uint32_t newAlphas[] = {0, 45, 89, 134, 178, 223, 229, 236, 242, 249, 255};
  for (int f = 0; f <= 10; ++f) {
    ASSERT_EQ(frame(f).size(), 2u) << f;
    const AnimSprite& a = frame(f)[0];
    const AnimSprite& b = frame(f)[1];
    EXPECT_EQ(alpha(a), oldAlphas[f]) << f;
    EXPECT_EQ(alpha(b), newAlphas[f]) << f;
    // hxColor colours only the old sprite; the new one keeps the default white.
    EXPECT_EQ(a.colour & 0xFFFFFFu, 0x123456u);
    EXPECT_EQ(b.colour & 0xFFFFFFu, 0xFFFFFFu);
    // Both stand still at their own key positions.
    EXPECT_EQ(a.x, 10.0);
    EXPECT_EQ(a.y, 5.0);
    // The star's centre is its left and top edges plus 8, half of 16.
    EXPECT_EQ(b.x, 208.0);
    EXPECT_EQ(b.y, 38.0);
    // Pictures are registered under upper-case names, so the lookup uses "BALL.PNG".
    EXPECT_EQ(a.picture, game.pictures().findEntry("BALL.PNG"));
    EXPECT_EQ(b.picture, game.pictures().findEntry("STAR.PNG"));
  }
}

// Without a cross-fade a change of picture is not interpolated: the old picture stays still for
// frames 0 to 3 and the new one appears at frame 4.
TEST_F(AnimElementTest, ChangeOfPictureWithoutMorphJumps) {
  AnimSession::addImage(*AnimSession::addKey(*anim, 3), "BALL", "ball.png", 0);
  AnimSession::addImage(*AnimSession::addKey(*anim, 0), "BALL", "star.png", 80);
  load();
  for (int p = 0; p < 4; ++p) {
    ASSERT_EQ(frame(p).size(), 1u);
    EXPECT_EQ(frame(p)[0].x, 10.0);  // no motion toward the new picture
    EXPECT_EQ(frame(p)[0].picture, game.pictures().findEntry("BALL.PNG"));
  }
  EXPECT_EQ(frame(4)[0].picture, game.pictures().findEntry("STAR.PNG"));
}

// A cross-fade key of Count 0 has a single frame, in which the fade is already complete: old at 0,
// new at 255.
TEST_F(AnimElementTest, SingleFrameCrossFadeShowsTheNewPictureFully) {
  AnimSession::addImage(*AnimSession::addKey(*anim, 0, true), "BALL", "ball.png", 0);
  AnimSession::addImage(*AnimSession::addKey(*anim, 0), "BALL", "star.png", 0);
  load();
  ASSERT_EQ(frame(0).size(), 2u);
  EXPECT_EQ(alpha(frame(0)[0]), 0u);
  EXPECT_EQ(alpha(frame(0)[1]), 255u);
}

// With Anim set to -1 the image picks a direction frame from its angle plus the animation's; the
// cases fit 16 sectors of 22.5 degrees with the rest kept as a turn, e.g. 100 = 4 × 22.5 + 10, -10
// taken as 350 = 15 × 22.5 + 12.5, and 50 + 400 taken as 90, frame 4 with no turn.
TEST_F(AnimElementTest, DirectionFrames) {
  const struct {
    double imageAngle, animAngle;
    int frame;
    double turn;
  } cases[] = {{100, 0, 4, 10}, {359.99, 0, 15, 22.49}, {-10, 0, 15, 12.5}, {50, 400, 4, 0}, {0, 0, 0, 0}};
  TLUImage* image = AnimSession::addImage(*AnimSession::addKey(*anim, 0), "", "ball.png", 0);
  image->setProperty("Anim", int64_t{-1});
  load();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.imageAngle);
    image->setProperty("Angle", c.imageAngle);
    anim->Angle = c.animAngle;
    // Neither the image's angle nor the directly written animation Angle changes the table by
    // itself; Update rebuilds it.
    anim->Update();
    ASSERT_EQ(frame(0).size(), 1u);
    EXPECT_EQ(frame(0)[0].frame, c.frame);
    EXPECT_NEAR(frame(0)[0].angle, c.turn, 1e-9);
  }
}

// An image is shown only with a picture and, when it has an Id, a partner in the next key that
// also has one: DOOR lacks a partner, GONE a picture and LOST a partner with a picture, leaving
// the Id-less star at 40 + 8 = 48.
TEST_F(AnimElementTest, PartnersDecideWhoIsShown) {
  TLUAnKey* first = AnimSession::addKey(*anim, 2);
  AnimSession::addImage(*first, "DOOR", "ball.png", 0);
  AnimSession::addImage(*first, "", "star.png", 40);
  AnimSession::addImage(*first, "GONE", "missing.png", 0);  // no picture: never shown
  AnimSession::addImage(*first, "LOST", "ball.png", 0);     // its partner has no picture
  TLUAnKey* second = AnimSession::addKey(*anim, 0);
  AnimSession::addImage(*second, "LOST", "missing.png", 0);
  load();
  for (int p = 0; p < 3; ++p) {
    ASSERT_EQ(frame(p).size(), 1u) << p;  // only the image without an Id, standing still
    EXPECT_EQ(frame(p)[0].picture, game.pictures().findEntry("STAR.PNG"));
    EXPECT_EQ(frame(p)[0].x, 48.0);
  }
  EXPECT_TRUE(frame(3).empty());  // the last key's missing picture leaves its frame empty
}

// rebuildCount counts table rebuilds: a key's Count or the animation's Morph rebuilds at once,
// Count 5 giving 6 frames, while a moved image waits for Update, which then gives centre 30 + 10 =
// 40.
TEST_F(AnimElementTest, RebuiltOncePerChangeAndNotWhileTheTreeIsRead) {
  TLUAnKey* key = AnimSession::addKey(*anim, 3);
  TLUImage* image = AnimSession::addImage(*key, "", "ball.png", 0);
  load();
  const int afterLoad = anim->rebuildCount();
  key->setProperty("Count", int64_t{5});
  EXPECT_EQ(anim->rebuildCount(), afterLoad + 1);
  EXPECT_EQ(anim->frameCount(), 6);
  anim->setProperty("Morph", int64_t{1});
  EXPECT_EQ(anim->rebuildCount(), afterLoad + 2);
  // Moving a key image takes effect at the next Update only.
  image->setProperty("X", int64_t{30});
  EXPECT_EQ(frame(0)[0].x, 10.0);
  anim->Update();
  EXPECT_EQ(anim->rebuildCount(), afterLoad + 3);
  EXPECT_EQ(frame(0)[0].x, 40.0);

  // The same checks run once per loading flag through a pointer to member; while either flag is
  // set no write rebuilds, and Pos is bounded by the 6-frame table still in place, so 7 becomes 5.
  for (bool GameRoot::*flag : {&GameRoot::loadingGame, &GameRoot::loadingState}) {
    game.root().*flag = true;
    const int before = anim->rebuildCount();
    key->setProperty("Count", int64_t{9});
    anim->setProperty("Morph", int64_t{0});
    anim->setProperty("Pos", int64_t{4});
    EXPECT_EQ(anim->rebuildCount(), before);
    EXPECT_EQ(anim->Pos, 4);  // within the table that exists now (6 frames)
    anim->setProperty("Pos", int64_t{7});
    EXPECT_EQ(anim->Pos, 5);
    game.root().*flag = false;
    // Reinit after clearing the flag rebuilds once with the Count 9 written while loading, giving
    // 10 frames.
    anim->Reinit();
    EXPECT_EQ(anim->rebuildCount(), before + 1);
    EXPECT_EQ(anim->frameCount(), 10);
    // Count goes back to 5 so the next flag's pass again starts from a 6-frame table.
    key->setProperty("Count", int64_t{5});
  }
}

// While loading, Pos is written before any table exists, so it becomes -1; building the table does
// not move it, and only the first Process step of an active animation brings it to 0.
TEST_F(AnimElementTest, PosWrittenBeforeTheFirstRebuildIsMinusOne) {
  // As right after the game file is read: the table is still empty when Pos is written.
  game.root().loadingGame = true;
  AnimElement* fresh = game.addAnim(game.root(), "FRESH");
  fresh->setProperty("Pos", int64_t{3});
  AnimSession::addImage(*AnimSession::addKey(*fresh, 4), "", "ball.png", 0);
  game.root().loadingGame = false;
  EXPECT_EQ(fresh->Pos, -1);
  EXPECT_EQ(fresh->frameCount(), 0);
  fresh->LoadMedia();
  EXPECT_EQ(fresh->frameCount(), 5);
  EXPECT_EQ(fresh->Pos, -1);  // nothing shows until something moves it
  fresh->Active = true;
  fresh->Process();
  EXPECT_EQ(fresh->Pos, 0);
}

// Pos is bounded by frames 0 to 15: without Rep a value past 15 stays at 15, with Rep 16 wraps to
// 0, a negative value is kept either way, and a value beyond 32 bits gives 0 even without Rep.
TEST_F(AnimElementTest, SetFramePosKeepsTheCounterInTheTable) {
  AnimSession::addImage(*AnimSession::addKey(*anim, 15), "", "ball.png", 0);
  load();
  const struct {
    int64_t written;
    bool rep;
    int32_t kept;
  } cases[] = {{5, false, 5}, {15, false, 15}, {16, false, 15}, {1000, false, 15},
               {16, true, 0}, {-3, false, -3}, {-3, true, -3},  {int64_t{1} << 40, false, 0}};
  for (const auto& c : cases) {
    anim->Rep = c.rep;
    anim->setProperty("Pos", c.written);
    EXPECT_EQ(anim->Pos, c.kept) << c.written << (c.rep ? " rep" : "");
  }
}

// Shared setup: keys of Count 9, 4 and 0 give frames 0 to 15; exAnim counts steps in Agro and
// exStop appends "stop;" to Tag; the animation starts active at frame 0.
class AnimSteppingTest : public AnimElementTest {
 protected:
  void SetUp() override {
    AnimElementTest::SetUp();
    for (int count : {9, 4, 0}) AnimSession::addImage(*AnimSession::addKey(*anim, count), "", "ball.png", 0);
    AnimSession::setScript(*anim, "exAnim", "Agro := Agro + 1");
    AnimSession::setScript(*anim, "exStop", "Tag := Tag + 'stop;'");
    load();
    anim->Active = true;
    anim->setProperty("Pos", int64_t{0});
  }
};

// Fifteen steps reach frame 15, running exAnim each time; the sixteenth finds no next frame, so it
// clears Active and runs exStop once without exAnim.
TEST_F(AnimSteppingTest, StopsOnceAfterTheLastFrame) {
  for (int step = 0; step < 15; ++step) anim->Process();
  EXPECT_EQ(anim->Pos, 15);
  EXPECT_EQ(anim->Agro, 15);
  EXPECT_TRUE(anim->Active);
  EXPECT_EQ(anim->Tag, "");
  anim->Process();
  EXPECT_EQ(anim->Pos, 15);
  EXPECT_FALSE(anim->Active);
  EXPECT_EQ(anim->Tag, "stop;");
  // Once inactive, Process runs neither script.
  anim->Process();  // stopped: nothing more runs
  EXPECT_EQ(anim->Tag, "stop;");
  EXPECT_EQ(anim->Agro, 15);
}

// With Rep the sixteenth step wraps 15 to 0, still runs exAnim, and never runs exStop.
TEST_F(AnimSteppingTest, RepeatWrapsToTheFirstFrame) {
  anim->Rep = true;
  for (int step = 0; step < 16; ++step) anim->Process();
  EXPECT_EQ(anim->Pos, 0);
  EXPECT_EQ(anim->Agro, 16);
  EXPECT_TRUE(anim->Active);
  EXPECT_EQ(anim->Tag, "");
}

// A hidden animation neither advances nor runs exAnim.
TEST_F(AnimSteppingTest, InvisibleAnimationDoesNotStep) {
  anim->SetVis(false);
  anim->Process();
  EXPECT_EQ(anim->Pos, 0);
  EXPECT_EQ(anim->Agro, 0);
}

// startAnimation rewinds to 0, makes the animation active and visible and runs exStart;
// resumeAnimation keeps Pos, except that the last frame 15 restarts at 0, while -1 stays -1.
TEST_F(AnimSteppingTest, StartAndResume) {
  AnimSession::setScript(*anim, "exStart", "Tag := 'started'");
  anim->Active = false;
  anim->SetVis(false);
  anim->setProperty("Pos", int64_t{7});
  anim->startAnimation();
  EXPECT_EQ(anim->Pos, 0);
  EXPECT_TRUE(anim->Active);
  EXPECT_TRUE(anim->Vis);
  EXPECT_EQ(anim->Tag, "started");

  const struct { int32_t pos, resumedAt; } cases[] = {{7, 7}, {14, 14}, {15, 0}, {-1, -1}};
  for (const auto& c : cases) {
    anim->Active = false;
    anim->setProperty("Pos", int64_t{c.pos});
    anim->resumeAnimation();
    EXPECT_EQ(anim->Pos, c.resumedAt) << c.pos;
    EXPECT_TRUE(anim->Active);
  }
  EXPECT_EQ(anim->Tag, "started");  // resuming runs no script
}

// With an empty table a step without Rep stops at once and runs exStop; Agro reaching only 3 after
// three repeating steps shows that stop ran no exAnim, while with Rep each step stays at 0 and
// runs exAnim.
TEST_F(AnimElementTest, EmptyAnimationStopsOrStaysAtFrameZero) {
  AnimSession::setScript(*anim, "exAnim", "Agro := Agro + 1");
  AnimSession::setScript(*anim, "exStop", "Tag := Tag + 'stop;'");
  load();
  EXPECT_EQ(anim->frameCount(), 0);
  anim->Active = true;
  anim->Process();
  EXPECT_FALSE(anim->Active);
  EXPECT_EQ(anim->Tag, "stop;");

  anim->Rep = true;
  anim->Active = true;
  anim->setProperty("Pos", int64_t{0});
  for (int step = 0; step < 3; ++step) anim->Process();
  EXPECT_EQ(anim->Pos, 0);
  EXPECT_EQ(anim->Agro, 3);
  EXPECT_EQ(anim->Tag, "stop;");
}

// The script names read the sprites of the current frame, offset by the animation's X and Y: the
// first image, scaled 2, has centre 20 × 2 / 2 = 20, the star 20 + 8 and 40 + 8.
TEST_F(AnimElementTest, ScriptNamesReadTheCurrentFrame) {
  anim->setProperty("X", int64_t{100});
  anim->setProperty("Y", int64_t{50});
  TLUAnKey* key = AnimSession::addKey(*anim, 1);
  TLUImage* first = AnimSession::addImage(*key, "", "ball.png", 0, 0);
  first->setProperty("Scale", 2.0);
  first->setProperty("Angle", 30.0);
  first->setProperty("Anim", int64_t{3});
  AnimSession::addImage(*key, "", "star.png", 20, 40);
  load();
  anim->setProperty("Pos", int64_t{1});
  const TVarList v = game.run(game.root(),
                              "a := ANIM.KEYX; b := ANIM.KEYY; c := ANIM.KEYANG; d := ANIM.KEYSCALE;"
                              "e := ANIM.KEYAN; f := ANIM.KEYX[2]; g := ANIM.KEYY[2]; h := ANIM.KEYX[3];"
                              "i := ANIM.KEYX[x]; j := ANIM.COUNT; k := ANIM.KEYX[0]");
  // Script variables are found under upper-case names, as "a" is read back as "A".
  auto value = [&](const char* name) { return v.FindLocal(name)->value; };
  EXPECT_DOUBLE_EQ(value("A").toFloat(), 100 + 20.0);  // left 0 + 20 × 2 / 2
  EXPECT_DOUBLE_EQ(value("B").toFloat(), 50 + 10.0);
  EXPECT_DOUBLE_EQ(value("C").toFloat(), 30.0);
  EXPECT_DOUBLE_EQ(value("D").toFloat(), 2.0);
  EXPECT_EQ(value("E").toInteger(), 3);
  EXPECT_DOUBLE_EQ(value("F").toFloat(), 100 + 28.0);
  EXPECT_DOUBLE_EQ(value("G").toFloat(), 50 + 48.0);
  // An index past the frame's sprites, one that is not a number and index 0 all read as 0.
  EXPECT_EQ(value("H").toInteger(), 0);
  EXPECT_EQ(value("I").toInteger(), 0);
  EXPECT_EQ(value("J").toInteger(), 2);
  EXPECT_EQ(value("K").toInteger(), 0);

  // With Pos -1 there is no current frame, so KEYX reads 0 while COUNT stays 2.
  anim->setProperty("Pos", int64_t{-1});
  const TVarList w = game.run(game.root(), "a := ANIM.KEYX; j := ANIM.COUNT");
  EXPECT_EQ(w.FindLocal("A")->value.toInteger(), 0);
  EXPECT_EQ(w.FindLocal("J")->value.toInteger(), 2);
}

// NaN and infinite scales, a NaN animation angle and curves still build a table: Count 2 gives 3
// frames plus the last key's, and frame 0 keeps both images.
TEST_F(AnimElementTest, BadValuesGiveNoSpritesThatCrash) {
  TLUAnKey* key = AnimSession::addKey(*anim, 2);
  TLUImage* image = AnimSession::addImage(*key, "BALL", "ball.png", 0);
  image->ScaleX = std::numeric_limits<double>::quiet_NaN();
  image->ScaleY = std::numeric_limits<double>::infinity();
  TLUImage* turning = AnimSession::addImage(*key, "", "ball.png", 0);
  turning->setProperty("Anim", int64_t{-1});
  anim->Angle = std::numeric_limits<double>::quiet_NaN();
  anim->Interpol = true;
  AnimSession::addImage(*AnimSession::addKey(*anim, 0), "BALL", "ball.png", 10);
  load();
  ASSERT_EQ(anim->frameCount(), 4);
  ASSERT_EQ(frame(0).size(), 2u);
  EXPECT_EQ(frame(0)[1].frame, 0);        // a turn that is not a number counts as 0 degrees
  anim->DrawFrame(0, 0xFFFFFFFFu, 0, 0);  // no canvas here: nothing drawn, nothing broken
  // Frame numbers outside the table read as nothing.
  EXPECT_TRUE(frame(-1).empty());
  EXPECT_TRUE(frame(4).empty());
  EXPECT_TRUE(frame(std::numeric_limits<int32_t>::max()).empty());
}

// Animations never answer a hit test, so neither the animation nor the root returns an element
// under the point.
TEST_F(AnimElementTest, NeverUnderTheMouse) {
  AnimSession::addImage(*AnimSession::addKey(*anim, 0), "", "ball.png", 0);
  load();
  EXPECT_EQ(anim->ElementAt(0, 5, 5, 0, 0), nullptr);
  EXPECT_EQ(game.root().ElementAt(0, 5, 5, 0, 0), nullptr);
}

}  // namespace
}  // namespace lu

namespace lu {
namespace {

// From frame 14 the first step reaches 15 and runs exAnim, the second stops and runs exStop; each
// failing call logs an error naming the event as anAnim or anStop, not as the property name.
TEST_F(AnimSteppingTest, ScriptsRunUnderTheirEventNames) {
  AnimSession::setScript(*anim, "exAnim", "NoSuchRoutine(1)");
  AnimSession::setScript(*anim, "exStop", "NoSuchRoutine(2)");
  anim->setProperty("Pos", int64_t{14});
  anim->Process();
  anim->Process();
  ASSERT_EQ(game.errorLog.size(), 2u);
  EXPECT_NE(game.errorLog[0].find("anAnim"), std::string::npos) << game.errorLog[0];
  EXPECT_NE(game.errorLog[1].find("anStop"), std::string::npos) << game.errorLog[1];
}

}  // namespace
}  // namespace lu

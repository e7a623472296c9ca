// The embedded animation: which animation it shows, its own frame counter and stepping, its size and
// anchored position, and what happens when it names no animation.
#include <gtest/gtest.h>

#include "anim_session.h"

namespace lu {
namespace {

using testing::AnimSession;

class ExAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.writePicture("back.png", 60, 40);
    game.writePicture("ball.png", 20, 10);
    anim = game.addAnim(game.root());
    anim->Key = 77;
    anim->setProperty("ImBack", std::string("back.png"));
    AnimSession::addImage(*AnimSession::addKey(*anim, 9), "", "ball.png", 0);
    anim->LoadMedia();
    screen = game.addScreen();
    screen->setProperty("X", int64_t{300});
    screen->setProperty("Y", int64_t{200});
    first = makeEmbedded();
  }
  ExAnimElement* makeEmbedded() {
    auto* e = dynamic_cast<ExAnimElement*>(screen->CreateChild("TLUExAnim"));
    EXPECT_NE(e, nullptr);
    e->setProperty("obAnim", int64_t{77});
    return e;
  }

  AnimSession game;
  AnimElement* anim = nullptr;
  TLUScreen* screen = nullptr;
  ExAnimElement* first = nullptr;
};

TEST_F(ExAnimTest, ShowsTheTopLevelAnimationWithThatKey) {
  EXPECT_EQ(first->shownAnimation(), anim);
  EXPECT_EQ(anim->SizeX, 60);  // taken from the background picture
  EXPECT_EQ(first->GetSizeX(), 60);
  EXPECT_EQ(first->GetSizeY(), 40);
  // An animation with that key that is not a child of the root is not shown.
  AnimElement* nested = game.addAnim(*screen, "NESTED");
  nested->Key = 88;
  first->setProperty("obAnim", int64_t{88});
  EXPECT_EQ(first->shownAnimation(), nullptr);
  EXPECT_EQ(first->GetSizeX(), 0);
  first->setProperty("obAnim", int64_t{77});
  EXPECT_EQ(first->shownAnimation(), anim);
}

TEST_F(ExAnimTest, AnchorsPlaceItByItsSize) {
  first->setProperty("X", int64_t{100});
  first->setProperty("Y", int64_t{50});
  const struct {
    int hor, vert;
    int32_t absX, absY;
  } cases[] = {{0, 0, 400, 250}, {1, 1, 370, 230}, {2, 2, 340, 210}};
  for (const auto& c : cases) {
    first->setProperty("PosHor", int64_t{c.hor});
    first->setProperty("PosVert", int64_t{c.vert});
    EXPECT_EQ(first->AbsX(), c.absX) << c.hor;
    EXPECT_EQ(first->AbsY(), c.absY) << c.vert;
  }
}

TEST_F(ExAnimTest, OwnCounterStepsWhateverTheVisibility) {
  ExAnimElement* second = makeEmbedded();
  first->Active = true;
  first->setProperty("Pos", int64_t{0});
  second->Active = true;
  second->Rep = true;
  second->setProperty("Pos", int64_t{8});
  first->SetVis(false);
  for (int step = 0; step < 3; ++step) {
    first->Process();
    second->Process();
  }
  EXPECT_EQ(first->Pos, 3);
  EXPECT_EQ(second->Pos, 1);  // 9, then back to 0 and 1
  EXPECT_EQ(anim->Pos, 0);    // the animation itself does not move
  EXPECT_FALSE(anim->Active);
  // At the end without Rep it stays on the last frame, still active.
  for (int step = 0; step < 20; ++step) first->Process();
  EXPECT_EQ(first->Pos, 9);
  EXPECT_TRUE(first->Active);
}

TEST_F(ExAnimTest, CounterOutsideTheTable) {
  first->Active = true;
  first->setProperty("Pos", int64_t{-1});
  first->Process();
  EXPECT_EQ(first->Pos, -1);  // steps only from 0 or more
  first->setProperty("Pos", int64_t{500});
  EXPECT_EQ(first->Pos, 9);
  first->Rep = true;
  first->setProperty("Pos", int64_t{500});
  EXPECT_EQ(first->Pos, 0);
  // Naming no animation: the counter is kept as written, the size is 0, nothing is drawn.
  first->setProperty("obAnim", int64_t{12345});
  first->setProperty("Pos", int64_t{500});
  EXPECT_EQ(first->Pos, 500);
  first->Process();
  EXPECT_EQ(first->Pos, 501);
  first->Render(0, 0xFFFFFFFFu, 0, 0, 0);
}

TEST_F(ExAnimTest, ReadBeforeItsAnimationHasATableGetsMinusOne) {
  game.root().loadingGame = true;
  ExAnimElement* late = makeEmbedded();
  AnimElement* other = game.addAnim(game.root(), "OTHER");
  other->Key = 99;
  AnimSession::addImage(*AnimSession::addKey(*other, 4), "", "ball.png", 0);
  late->setProperty("obAnim", int64_t{99});
  late->setProperty("Pos", int64_t{2});
  game.root().loadingGame = false;
  EXPECT_EQ(late->Pos, -1);
}

}  // namespace
}  // namespace lu

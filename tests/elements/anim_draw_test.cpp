// What the animation family draws, read back from the headless device: a frame's sprites pixel for pixel
// where they stand on whole pixels, the background, frames outside the table, the embedded animation at
// its own place, and image-list items fitted into their cells.
#include <gtest/gtest.h>

#include "anim_session.h"
#include "elements/anim_frame_draw.h"

namespace lu {
namespace {

using testing::AnimSession;

constexpr uint32_t kBlack = makeColor(0, 0, 0);
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class AnimDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.headless) GTEST_SKIP() << "no headless device: " << game.deviceError;
    picture = testing::makeTestPicture(6, 4, false);
    game.writePicture("sprite.png", picture);
    game.writePicture("back.png", 10, 8, makeColor(0, 0, 200));
    game.writePicture("wide.png", 200, 100, makeColor(200, 0, 0));
  }
  Bitmap draw(const std::function<void()>& scene) {
    game.headless->device->render(scene, &kBlack);
    return game.headless->device->readPixels();
  }
  // Checks that the sprite picture lies with its top-left corner at (left, top), and nothing around it.
  void expectPictureAt(const Bitmap& screen, int left, int top) {
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        ASSERT_EQ(screen.at(left + x, top + y), picture.at(x, y)) << x << "," << y;
      }
    }
    EXPECT_EQ(screen.at(left - 1, top), kBlack);
    EXPECT_EQ(screen.at(left + picture.width, top), kBlack);
    EXPECT_EQ(screen.at(left, top + picture.height), kBlack);
  }

  AnimSession game{true};
  Bitmap picture;
};

TEST_F(AnimDrawTest, CurrentFrameDrawsEachSpriteWhereTheTableSays) {
  AnimElement* anim = game.addAnim(game.root());
  anim->setProperty("X", int64_t{100});
  anim->setProperty("Y", int64_t{50});
  anim->ShowAn = true;
  AnimSession::addImage(*AnimSession::addKey(*anim, 4), "S", "sprite.png", 10, 20);
  AnimSession::addImage(*AnimSession::addKey(*anim, 0), "S", "sprite.png", 50, 20);
  anim->LoadMedia();
  for (int p : {0, 2, 5}) {
    SCOPED_TRACE(p);
    anim->setProperty("Pos", int64_t{p});
    const Bitmap screen = draw([&] { anim->Render(0, kWhite, 0, 0, 0); });
    expectPictureAt(screen, 110 + 8 * p, 70);  // 40 pixels over 5 frames
  }
  // Only in the pass of its own layer.
  const Bitmap other = draw([&] { anim->Render(1, kWhite, 0, 0, 0); });
  EXPECT_EQ(other.at(110, 70), kBlack);
}

TEST_F(AnimDrawTest, BackgroundUnderTheSpritesAndNothingOutsideTheTable) {
  AnimElement* anim = game.addAnim(game.root());
  anim->ShowAn = true;
  anim->setProperty("ImBack", std::string("back.png"));
  AnimSession::addImage(*AnimSession::addKey(*anim, 1), "", "sprite.png", 2, 2);
  anim->LoadMedia();
  anim->setProperty("Pos", int64_t{1});
  const Bitmap screen = draw([&] { anim->Render(0, kWhite, 0, 30, 40); });
  EXPECT_EQ(screen.at(30, 40), makeColor(0, 0, 200));
  EXPECT_EQ(screen.at(39, 47), makeColor(0, 0, 200));
  EXPECT_EQ(screen.at(40, 40), kBlack);
  EXPECT_EQ(screen.at(32, 42), picture.at(0, 0));  // the sprite on top
  EXPECT_EQ(screen.at(37, 45), picture.at(5, 3));

  anim->setProperty("Pos", int64_t{-1});
  const Bitmap none = draw([&] { anim->Render(0, kWhite, 0, 30, 40); });
  EXPECT_EQ(none.at(30, 40), kBlack);  // not even the background
  EXPECT_EQ(none.at(32, 42), kBlack);
}

TEST_F(AnimDrawTest, TransparentSpriteAndMissingPictureDrawNothing) {
  AnimElement* anim = game.addAnim(game.root());
  anim->ShowAn = true;
  TLUAnKey* key = AnimSession::addKey(*anim, 0);
  AnimSession::addImage(*key, "", "sprite.png", 0, 0)->setProperty("hxTrans", int64_t{0});
  AnimSession::addImage(*key, "", "nothing.png", 20, 0);
  anim->LoadMedia();
  anim->setProperty("Pos", int64_t{0});
  ASSERT_EQ(anim->frameTable().frame(0).size(), 1u);
  const Bitmap screen = draw([&] { anim->Render(0, kWhite, 0, 0, 0); });
  for (int x = 0; x < 30; ++x) EXPECT_EQ(screen.at(x, 1), kBlack) << x;
}

TEST_F(AnimDrawTest, EmbeddedAnimationDrawsItsOwnFrameAtItsOwnPlace) {
  AnimElement* anim = game.addAnim(game.root());
  anim->Key = 5;
  AnimSession::addImage(*AnimSession::addKey(*anim, 3), "S", "sprite.png", 0, 0);
  AnimSession::addImage(*AnimSession::addKey(*anim, 0), "S", "sprite.png", 40, 0);
  anim->LoadMedia();
  TLUScreen* screen = game.addScreen();
  screen->setProperty("X", int64_t{200});
  screen->setProperty("Y", int64_t{100});
  auto* shown = static_cast<ExAnimElement*>(screen->CreateChild("TLUExAnim"));
  shown->setProperty("obAnim", int64_t{5});
  shown->setProperty("X", int64_t{7});
  shown->setProperty("Y", int64_t{9});
  shown->setProperty("Pos", int64_t{2});
  anim->Vis = false;  // the animation itself need not be visible or playing
  const Bitmap pixels = draw([&] { screen->Render(0, kWhite, 0, 0, 0); });
  expectPictureAt(pixels, 207 + 20, 109);
}

TEST_F(AnimDrawTest, ImageListFitsItemsIntoCells) {
  TLUScreen* screen = game.addScreen();
  auto* list = static_cast<ImageListElement*>(screen->CreateChild("TLUImList"));
  list->setProperty("X", int64_t{100});
  list->setProperty("Y", int64_t{100});
  list->setProperty("ColCount", int64_t{2});
  list->setProperty("RowCount", int64_t{1});
  list->setProperty("SizeX", int64_t{110});
  list->setProperty("SizeY", int64_t{50});
  list->setProperty("Space", int64_t{10});
  list->addItem(*AnimSession::addImage(*screen, "A", "wide.png", 0));
  list->addItem(*AnimSession::addImage(*screen, "B", "back.png", 0));
  const Bitmap pixels = draw([&] { list->Render(3, kWhite, 0, 0, 0); });  // drawn in any layer pass
  // 200 by 100 at scale 0.25: 50 by 25 about the cell centre (125, 125), rows 112.5 to 137.5.
  EXPECT_EQ(pixels.at(125, 125), makeColor(200, 0, 0));
  EXPECT_EQ(pixels.at(101, 114), makeColor(200, 0, 0));
  EXPECT_EQ(pixels.at(148, 136), makeColor(200, 0, 0));
  EXPECT_EQ(pixels.at(125, 105), kBlack);
  EXPECT_EQ(pixels.at(125, 145), kBlack);
  // 10 by 8 at scale 5 (the width decides): 50 by 40 about (185, 125).
  EXPECT_EQ(pixels.at(185, 125), makeColor(0, 0, 200));
  EXPECT_EQ(pixels.at(162, 107), makeColor(0, 0, 200));
  EXPECT_EQ(pixels.at(185, 102), kBlack);
}

TEST(AnimSpriteQuad, TurnedAboutItsCentre) {
  AnimSprite sprite;
  sprite.x = 10;
  sprite.y = 20;
  sprite.scale = 2;
  sprite.scaleX = 1.5;
  sprite.angle = 60;
  const PictureQuad quad = planSpriteQuad(sprite, FrameSize{8, 4}, 30, 100, 200);
  ASSERT_TRUE(quad.visible);
  // 24 by 8 turned by 90 degrees about (110, 220): the top-left corner goes to (114, 208).
  EXPECT_NEAR(quad.quad[0].x, 114, 1e-4);
  EXPECT_NEAR(quad.quad[0].y, 208, 1e-4);
  EXPECT_NEAR(quad.quad[2].x, 106, 1e-4);
  EXPECT_NEAR(quad.quad[2].y, 232, 1e-4);
  sprite.scale = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(planSpriteQuad(sprite, FrameSize{8, 4}, 0, 0, 0).visible);
}

}  // namespace
}  // namespace lu

// Particles drawn through the canvas on the headless device: what reaches the screen is read back.
// Skips when the machine has no headless rendering device.
#include <gtest/gtest.h>

#include "../render/render_test_support.h"
#include "base/random.h"
#include "media/particles/particle_system.h"
#include "media/render/canvas2d.h"
#include "media/render/gl/create_device.h"
#include "media/render/texture_image.h"
#include "particle_test_support.h"

namespace lu {
namespace {

TEST(ParticleRender, ParticlesReachTheScreenTintedAndOffScreenOnesCostNothing) {
  if (!test::headlessDeviceWorks()) GTEST_SKIP() << "no working headless device on this machine";
  std::string error;
  auto headless = createHeadlessCanvas(&error);
  if (!headless) GTEST_SKIP() << "no headless device: " << error;
  Canvas2D& canvas = *headless->canvas;

  // A white, opaque 16 by 16 sprite.
  TextureImage image(headless->device.get());
  image.setTextureSize(18, 18);
  image.setPatternSize(16, 16);
  image.setVisibleSize(16, 16);
  ASSERT_TRUE(image.loadFromBitmap(Bitmap(16, 16, 0xFFFFFFFFu)));

  gameRandom().seed(1);
  ParticleParams params = test::stillParticles(30, 1.0f, 5.0f);
  params.colorBirth = params.colorMiddle = params.colorDeath = 0xFF00FF00u;  // opaque green
  params.drawFx = kDrawFxAlphaBlend;
  TXParticleSystem system;
  system.SetParams(params);
  system.SetImage(&image);
  system.MoveTo(200, 150, false);
  system.Start();
  system.Update(1.0f / 30);
  ASSERT_EQ(system.Particles().size(), 1u);

  const uint32_t black = 0xFF000000u;
  headless->device->render([&] { system.Render(canvas, 0, 0, 0xFFFFFFFFu); }, &black);
  EXPECT_EQ(canvas.frameStats().primitives, 2);
  Bitmap shot = headless->device->readPixels();
  ASSERT_EQ(shot.width, 1024);
  EXPECT_EQ(shot.at(200, 150) & 0x00FFFFFFu, 0x0000FF00u);
  EXPECT_EQ(shot.at(230, 150) & 0x00FFFFFFu, 0u);

  // The colour mask keeps only the bits it shares with the particle colour: here none.
  headless->device->render([&] { system.Render(canvas, 0, 0, 0xFFFF00FFu); }, &black);
  shot = headless->device->readPixels();
  EXPECT_EQ(shot.at(200, 150) & 0x00FFFFFFu, 0u);

  // Far off screen: the particle adds nothing to the frame beside a marker rectangle (two triangles).
  headless->device->render(
      [&] {
        canvas.FillRect(0, 0, 4, 4, 0xFFFFFFFFu, kDrawFxCopy);
        system.Render(canvas, -5000, 0, 0xFFFFFFFFu);
      },
      &black);
  EXPECT_EQ(canvas.frameStats().primitives, 2);
  shot = headless->device->readPixels();
  EXPECT_EQ(shot.at(200, 150) & 0x00FFFFFFu, 0u);
}

}  // namespace
}  // namespace lu

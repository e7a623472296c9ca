// A picture from the store drawn through the canvas on the headless device: each frame reaches the screen
// pixel for pixel. Skips when the machine has no headless rendering device.
#include <gtest/gtest.h>

#include "../render/render_test_support.h"
#include "game_folder.h"
#include "media/render/canvas2d.h"
#include "media/render/gl/create_device.h"
#include "media/render/texture_image.h"
#include "media/store/picture_store.h"
#include "picture_writers.h"

namespace lu {
namespace {

TEST(MediaPictureStoreRender, EachFrameDrawsExactlyAsDecoded) {
  if (!test::headlessDeviceWorks()) GTEST_SKIP() << "no working headless device on this machine";
  std::string error;
  auto headless = createHeadlessCanvas(&error);
  if (!headless) GTEST_SKIP() << "no headless device: " << error;

  testing::GameFolder folder;
  const Bitmap picture = testing::makeTestPicture(48, 20, false);
  folder.write("walk.png", testing::writePngRgba(picture));
  folder.write("walk.an", "3\n2\n");  // six frames of 16x10
  PictureStore store(headless->images.get(), nullptr, folder.path());
  TextureImage* image = store.GetImage(store.AcquireImage("WALK.PNG", false));
  ASSERT_NE(image, nullptr);

  for (int frame : {0, 4}) {
    SCOPED_TRACE(frame);
    const uint32_t black = makeColor(0, 0, 0);
    headless->device->render([&] { headless->canvas->DrawImage(image, 10.0f, 20.0f, frame, 0xFFFFFFFFu, 1); },
                             &black);
    const Bitmap screen = headless->device->readPixels();
    const int originX = (frame % 3) * 16, originY = (frame / 3) * 10;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 16; ++x) {
        ASSERT_EQ(screen.at(10 + x, 20 + y), picture.at(originX + x, originY + y)) << x << "," << y;
      }
    }
    EXPECT_EQ(screen.at(26, 20), black);  // nothing right of the frame
    EXPECT_EQ(screen.at(10, 30), black);  // nothing below it
  }
}

}  // namespace
}  // namespace lu

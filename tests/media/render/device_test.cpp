// The device itself: clear and read-back, PNG saving, the fatal message when no device can be made,
// subscribers refusing initialisation, and the letterbox that places the target in a window.
#include <png.h>

#include <cstdlib>
#include <filesystem>

#include "base/log.h"
#include "media/render/letterbox.h"
#include "render_test_support.h"

namespace lu::test {
namespace {

using RenderDeviceTest = RenderTest;

// Row 0 is filled red and row 767 green, so picture.at(x, 0) being red shows the read-back puts
// the top row first; row 1 staying black shows the fill is one row tall.
TEST_F(RenderDeviceTest, ReadBackIsTopRowFirst) {
  const Bitmap picture = drawFrame(makeColor(0, 0, 0, 255), [&] {
    canvas().FillRect(0, 0, 1024, 1, makeColor(255, 0, 0), kDrawFxCopy);
    canvas().FillRect(0, 767, 1024, 1, makeColor(0, 255, 0), kDrawFxCopy);
  });
  EXPECT_EQ(picture.at(500, 0), makeColor(255, 0, 0));
  EXPECT_EQ(picture.at(500, 767), makeColor(0, 255, 0));
  EXPECT_EQ(picture.at(500, 1), makeColor(0, 0, 0));
}

TEST_F(RenderDeviceTest, SavedPngHoldsTheTarget) {
  const Bitmap picture = drawFrame(makeColor(10, 20, 30, 255), [&] {
    canvas().FillRect(100, 200, 3, 3, makeColor(200, 150, 100, 255), kDrawFxCopy);
  });
  const std::string path = (std::filesystem::temp_directory_path() / "render_device_test.png").string();
  // The target written as PNG is read back with libpng's simplified API and compared pixel by
  // pixel; the file is removed at the end.
  ASSERT_TRUE(device().savePng(path));
  // The simplified API needs the version set before reading begins; setting the format afterwards
  // has finish_read convert to RGBA, and a stride of 0 means packed rows.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(image.width, 1024u);
  ASSERT_EQ(image.height, 768u);
  // Index 200 * 1024 + 101 is row 200, column 101, inside the 3x3 square at columns 100..102 and
  // rows 200..202.
  EXPECT_EQ(pixels[200 * 1024 + 101], makeColor(200, 150, 100, 255));
  EXPECT_EQ(pixels[0], makeColor(10, 20, 30, 255));
  std::filesystem::remove(path);
}

TEST(RenderPng, UnwritablePathIsReported) {
  LogCapture log;
  // Both an unwritable path and an empty Bitmap give false; only the first is checked for its path
  // in the log.
  EXPECT_FALSE(writePng(Bitmap(2, 2, 0xFFFFFFFFu), "/nonexistent-folder/x.png"));
  EXPECT_FALSE(writePng(Bitmap(), "/tmp/empty.png"));
  EXPECT_TRUE(log.contains("/nonexistent-folder/x.png")) << log.text();
}

// Restores an environment variable when it goes.
class ScopedUnsetEnv {
 public:
  explicit ScopedUnsetEnv(const char* name) : name_(name) {
    // Both the value and the fact that it was set are recorded, so the destructor restores only a
    // variable that existed; one with no earlier value stays unset.
    if (const char* value = std::getenv(name)) saved_ = value, had_ = true;
    unsetenv(name);
  }
  ~ScopedUnsetEnv() {
    if (had_) setenv(name_, saved_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

// Clearing the X11 and Wayland display variables and any forced SDL video driver leaves window
// creation without a display.
TEST(RenderWindowedDevice, WithoutADisplayFailsWithTheStartupMessage) {
  ScopedUnsetEnv display("DISPLAY");
  ScopedUnsetEnv wayland("WAYLAND_DISPLAY");
  ScopedUnsetEnv driver("SDL_VIDEODRIVER");
  LogCapture log;
  auto device = makeWindowedDevice(WindowOptions{"test", true});
  Canvas2D canvas(device.get());
  EXPECT_FALSE(device->initialize());
  EXPECT_FALSE(device->initialized());
  // rfind with position 0 is a starts-with test: the error begins with the fixed message and may
  // carry detail after it.
  EXPECT_EQ(device->lastError().rfind(kDeviceFailedMessage, 0), 0u) << device->lastError();
  EXPECT_TRUE(log.contains(kDeviceFailedMessage));
  EXPECT_FALSE(canvas.initialized());
  // Everything on a failed device is a harmless no-op.
  EXPECT_FALSE(device->present());
  EXPECT_TRUE(device->readPixels().empty());
  EXPECT_EQ(device->createTexture(4, 4, false), 0u);
  device->render([&] { canvas.FillRect(0, 0, 4, 4, 0xFFFFFFFFu, 1); });
}

// The listener declines initialisation and counts how often it is told of finalisation.
class RefusingListener : public DeviceListener {
 public:
  using DeviceListener::DeviceListener;
  bool onDeviceInitialize() override { return false; }
  void onDeviceFinalize() override { ++finalised; }
  int finalised = 0;
};

TEST(RenderDeviceEvents, RefusedInitialisationFinalisesTheDevice) {
  auto device = makeHeadlessDevice();
  RefusingListener refuser(device.get());
  LogCapture log;
  EXPECT_FALSE(device->initialize());
  EXPECT_FALSE(device->initialized());
  // When the log names EGL or surfaceless support, the headless device itself failed, and the
  // finalise count is not checked.
  if (log.contains("no surfaceless") || log.contains("EGL")) GTEST_SKIP() << log.text();
  EXPECT_EQ(refuser.finalised, 1);
  EXPECT_EQ(device->lastError().rfind(kDeviceFailedMessage, 0), 0u) << device->lastError();
}

// The device is destroyed before the canvas listening to it; afterwards the canvas reports no
// device, drawing and Flush run without one, and the clip reads as an empty ClipRect.
TEST(RenderDeviceEvents, ListenersForgetADeviceThatGoesFirst) {
  auto device = makeHeadlessDevice();
  auto canvas = std::make_unique<Canvas2D>(device.get());
  device.reset();
  EXPECT_EQ(canvas->device(), nullptr);
  canvas->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, 1);
  canvas->Flush();
  EXPECT_EQ(canvas->GetClipRect(), ClipRect{});
}

struct LetterboxCase {
  int windowW, windowH;
  ClipRect expected;
};

class RenderLetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(RenderLetterboxTest, FitsAndCentres) {
  EXPECT_EQ(letterboxRect(GetParam().windowW, GetParam().windowH), GetParam().expected);
}

// For 1920x1080 the height limits the scale to 1080 / 768 = 1.40625, giving 1440 wide, centred
// from 240 to 1680. For 1024x1000 the width limits, giving 768 high from 116 to 884. Zero or
// negative windows give an all-zero rectangle.
INSTANTIATE_TEST_SUITE_P(Windows, RenderLetterboxTest,
                         ::testing::Values(LetterboxCase{1024, 768, {0, 0, 1024, 768}},
                                           LetterboxCase{2048, 1536, {0, 0, 2048, 1536}},
                                           LetterboxCase{1920, 1080, {240, 0, 1680, 1080}},
                                           LetterboxCase{1024, 1000, {0, 116, 1024, 884}},
                                           LetterboxCase{0, 500, {0, 0, 0, 0}},
                                           LetterboxCase{-5, -5, {0, 0, 0, 0}}));

TEST(RenderLetterbox, WindowPointsMapBackToTheTarget) {
  int x = -1, y = -1;
  // (1679 - 240) / 1.40625 = 1023.3 and 1079 / 1.40625 = 767.3 become 1023 and 767, and at scale
  // 2, (1001, 501) becomes (500, 250), so results round down.
  EXPECT_TRUE(windowPointToTarget(1920, 1080, 240, 0, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(windowPointToTarget(1920, 1080, 1679, 1079, x, y));
  EXPECT_EQ(x, 1023);
  EXPECT_EQ(y, 767);
  EXPECT_TRUE(windowPointToTarget(2048, 1536, 1001, 501, x, y));
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 250);
  // Window x 100 lies left of the image, which starts at 240; the call fails but still writes x,
  // which is 0 here.
  EXPECT_FALSE(windowPointToTarget(1920, 1080, 100, 500, x, y)) << "on the left bar";
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(windowPointToTarget(0, 0, 0, 0, x, y));
}

}  // namespace
}  // namespace lu::test

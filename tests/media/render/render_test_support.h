// Shared fixture of the rendering tests: a headless device with canvas and image store (tests skip with
// the reason when no EGL device can be made), images built from bitmaps, and a frame drawn and read back.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "base/bitmap.h"
#include "media/render/canvas2d.h"
#include "media/render/gl/create_device.h"
#include "media/render/texture_image.h"

namespace lu::test {

// True when a headless device can be made. Tried once per test program, in a child process: a broken
// graphics stack may abort inside its loader rather than report failure, and that must skip the tests
// that draw, not end the run.
inline bool headlessDeviceWorks() {
  static const bool works = [] {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) _exit(createHeadlessCanvas() ? 0 : 1);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }();
  return works;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!headlessDeviceWorks()) GTEST_SKIP() << "no working headless device on this machine";
    std::string error;
    ctx_ = createHeadlessCanvas(&error);
    if (!ctx_) GTEST_SKIP() << "no headless OpenGL 3.3 device: " << error;
  }

  Canvas2D& canvas() { return *ctx_->canvas; }
  RenderDevice& device() { return *ctx_->device; }
  ImageStore& images() { return *ctx_->images; }

  // Clears to `background`, runs `draw` inside a scene and returns the read-back target.
  Bitmap drawFrame(uint32_t background, const std::function<void()>& draw) {
    device().render(draw, &background);
    return device().readPixels();
  }

  // An image of one pattern holding `picture`, in a texture of exactly the picture's size.
  TextureImage* imageFrom(const Bitmap& picture) {
    TextureImage* image = images().add();
    image->setTextureSize(picture.width, picture.height);
    EXPECT_TRUE(image->loadFromBitmap(picture));
    return image;
  }

  std::unique_ptr<HeadlessCanvas> ctx_;
};

// Per-channel distance between two colours (largest of the four).
inline int channelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
    worst = std::max(worst, d < 0 ? -d : d);
  }
  return worst;
}

// The back buffer's fill rule along one axis: pixel n has its centre at n + 0.5 in drawing coordinates and
// belongs to a primitive spanning [low, high) when the centre lies inside; a centre exactly on the low
// (top or left) edge belongs to it, one exactly on the high (bottom or right) edge does not.
inline bool pixelCovered(double low, double high, int n) { return low <= n + 0.5 && n + 0.5 < high; }

// Prints colours as hex in failure messages.
inline std::string hex(uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", color);
  return text;
}

}  // namespace lu::test

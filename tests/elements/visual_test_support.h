// Shared fixture of the visual element tests: a game session on the headless device (tests skip when no
// device can be made) or without one, the visual behaviours installed, pictures written into a temporary
// game folder, small trees built through the tree's factories, and a frame drawn layer by layer and read
// back as the frame loop would draw and hit-test the current screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/bitmap.h"
#include "base/log.h"
#include "elements/element_behaviours.h"
#include "game_folder.h"
#include "media/render/gl/create_device.h"
#include "picture_writers.h"
#include "runtime/game_session.h"

namespace lu::test {

// The frame loop's colour, threshold and margin.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// A session with the visual behaviours; `withDevice` gives it the headless device and canvas.
class VisualSession {
 public:
  explicit VisualSession(bool withDevice) {
    if (withDevice) {
      std::string error;
      ctx_ = createHeadlessCanvas(&error);
      if (!ctx_) {
        skipReason = "no headless OpenGL 3.3 device: " + error;
        return;
      }
    }
    GameSessionSetup setup;
    setup.gameFolder = folder.path();
    if (ctx_) {
      setup.device = ctx_->device.get();
      setup.canvas = ctx_->canvas.get();
    }
    session = std::make_unique<GameSession>(std::move(setup));
    registerElementBehaviours(session->root().services());
    session->ensureParticleManager();
  }

  GameRoot& root() { return session->root(); }
  PictureStore& pictures() { return session->pictures(); }
  RenderDevice& device() { return *ctx_->device; }

  // A new child of `parent` of class `className` with `id`, made by the tree's factory.
  template <class T = TLUElement>
  T* add(TLUElement& parent, const char* className, const char* id = "") {
    TLUElement* element = parent.CreateChild(className);
    EXPECT_NE(element, nullptr) << className;
    if (element != nullptr) element->Id = id;
    return dynamic_cast<T*>(element);
  }

  // Writes `picture` as the PNG `name` into the game folder; with columns and rows, also its ".an" file.
  void writePicture(const std::string& name, const Bitmap& picture, int columns = 0, int rows = 0) {
    folder.write(name, testing::writePngRgba(picture));
    if (columns > 0) {
      folder.write(name.substr(0, name.size() - 4) + ".an",
                   std::to_string(columns) + "\r\n" + std::to_string(rows) + "\r\n");
    }
  }

  // Draws `screen` as the frame loop does (every layer of the root, lowest first) over `background`.
  Bitmap drawFrame(TLUElement& screen, uint32_t background = 0xFF000000u) {
    device().render(
        [&] {
          for (int32_t layer = root().minLayer(); layer <= root().maxLayer(); ++layer)
            screen.Render(layer, kOpaqueWhite, 0, 0, 0);
        },
        &background);
    return device().readPixels();
  }

  // The element the frame loop finds under (x, y): layers from the highest down, the first hit wins.
  TLUElement* elementAt(TLUElement& screen, int32_t x, int32_t y) {
    for (int32_t layer = root().maxLayer(); layer >= root().minLayer(); --layer) {
      if (TLUElement* hit = screen.ElementAt(layer, x, y, 0, 0)) return hit;
    }
    return nullptr;
  }

  testing::GameFolder folder;
  std::string skipReason;
  std::unique_ptr<HeadlessCanvas> ctx_;
  std::unique_ptr<GameSession> session;
};

// A picture of one colour.
inline Bitmap solid(int width, int height, uint32_t colour) { return Bitmap(width, height, colour); }

constexpr uint32_t kRed = makeColor(255, 0, 0, 255);
constexpr uint32_t kGreen = makeColor(0, 255, 0, 255);
constexpr uint32_t kBlue = makeColor(0, 0, 255, 255);
constexpr uint32_t kWhite = makeColor(255, 255, 255, 255);
constexpr uint32_t kBlack = makeColor(0, 0, 0, 255);
constexpr uint32_t kClear = makeColor(0, 0, 0, 0);

// A picture whose every texel differs: red = 10 * x + 1, green = 10 * y + 1, opaque.
inline Bitmap numbered(int width, int height) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      picture.at(x, y) =
          makeColor(static_cast<uint8_t>(10 * x + 1), static_cast<uint8_t>(10 * y + 1), 77, 255);
  }
  return picture;
}

// A fixture whose session has the headless device; the test skips when there is none.
class VisualRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.skipReason.empty()) GTEST_SKIP() << game.skipReason;
  }
  VisualSession game{true};
};

inline std::string hexColour(uint32_t color) { return strFormat("%08X", color); }

// Per-channel distance between two colours (largest of the four).
inline int channelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
    worst = std::max(worst, d < 0 ? -d : d);
  }
  return worst;
}

}  // namespace lu::test

// CPU time per frame of a screen of N image elements (64x64, alpha-blended, tinted, every fourth turned)
// drawn through the element tree (Render of the screen, layer pass, each image planning its quad and
// fetching its picture from the media store), against the same sprites drawn by raw canvas calls. Both
// draw into the headless target and read the frame back every iteration, as the canvas benchmark does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "elements/element_behaviours.h"
#include "elements/image_element.h"
#include "game_folder.h"
#include "media/render/gl/create_device.h"
#include "picture_writers.h"
#include "runtime/game_session.h"

namespace {

struct Sprite {
  float x, y, angleDegrees;
  uint32_t color;
};

std::vector<Sprite> makeSprites(int count) {
  std::vector<Sprite> sprites(static_cast<size_t>(count));
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < count; ++i) {
    Sprite& s = sprites[static_cast<size_t>(i)];
    s.x = static_cast<float>(next() % 960);
    s.y = static_cast<float>(next() % 704);
    s.angleDegrees = (i % 4 == 0) ? static_cast<float>(next() % 360) : 0.0f;
    s.color = 0x80000000u | (next() & 0x00FFFFFFu) | 0x00404040u;
  }
  return sprites;
}

lu::Bitmap spritePicture() {
  lu::Bitmap picture(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
      const auto alpha = static_cast<uint8_t>(d >= 1.0f ? 0 : (1.0f - d) * 255.0f);
      picture.at(x, y) = lu::makeColor(255, static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), alpha);
    }
  }
  return picture;
}

// A session on the headless device with one screen of `count` images of "sprite.png".
struct TreeScene {
  explicit TreeScene(int count) {
    ctx = lu::createHeadlessCanvas(&error);
    if (!ctx) return;
    folder.write("sprite.png", lu::testing::writePngRgba(spritePicture()));
    lu::GameSessionSetup setup;
    setup.gameFolder = folder.path();
    setup.device = ctx->device.get();
    setup.canvas = ctx->canvas.get();
    session = std::make_unique<lu::GameSession>(std::move(setup));
    lu::registerElementBehaviours(session->root().services());
    screen = session->root().CreateChild("TLUScreen");
    for (const Sprite& s : makeSprites(count)) {
      lu::TLUElement* image = screen->CreateChild("TLUImage");
      image->rX = s.x;
      image->rY = s.y;
      image->setProperty("imImage", std::string("sprite.png"));
      image->setProperty("Angle", static_cast<double>(s.angleDegrees));
      image->setProperty("hxColor", int64_t{s.color & 0xFFFFFF});
      image->setProperty("hxTrans", int64_t{s.color >> 24});
    }
    screen->LoadMedia();
  }
  std::string error;
  lu::testing::GameFolder folder;
  std::unique_ptr<lu::HeadlessCanvas> ctx;
  std::unique_ptr<lu::GameSession> session;
  lu::TLUElement* screen = nullptr;
};

void BM_ElementTreeImages(benchmark::State& state) {
  TreeScene scene(static_cast<int>(state.range(0)));
  if (!scene.ctx) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  lu::RenderDevice& device = *scene.ctx->device;
  const uint32_t background = 0xFF202020u;
  lu::Bitmap readBack;
  for (auto _ : state) {
    device.render(
        [&] {
          lu::GameRoot& root = scene.session->root();
          for (int32_t layer = root.minLayer(); layer <= root.maxLayer(); ++layer)
            scene.screen->Render(layer, 0xFFFFFFFFu, 0, 0, 0);
        },
        &background);
    device.readPixelsInto(readBack);
    benchmark::DoNotOptimize(readBack.pixels.data());
  }
  state.counters["batches"] = scene.ctx->canvas->frameStats().batches;
}

// The same pictures, places, turns and tints as raw canvas calls on the media store's picture.
void BM_RawCanvasImages(benchmark::State& state) {
  TreeScene scene(0);
  if (!scene.ctx) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  lu::PictureStore& pictures = scene.session->pictures();
  lu::TextureImage* image = pictures.GetImage(pictures.AcquireImage("sprite.png", false));
  const auto sprites = makeSprites(static_cast<int>(state.range(0)));
  lu::RenderDevice& device = *scene.ctx->device;
  lu::Canvas2D& canvas = *scene.ctx->canvas;
  const uint32_t background = 0xFF202020u;
  lu::Bitmap readBack;
  for (auto _ : state) {
    device.render(
        [&] {
          canvas.SetAntialias(true);
          for (const Sprite& s : sprites) {
            if (s.angleDegrees != 0.0f) {
              canvas.DrawImageRotated(image, s.x + 32, s.y + 32,
                                      s.angleDegrees * std::numbers::pi_v<float> / 180, 1.0f, 0, s.color,
                                      lu::kDrawFxAlphaBlend);
            } else {
              canvas.DrawImage(image, s.x, s.y, 0, s.color, lu::kDrawFxAlphaBlend);
            }
          }
        },
        &background);
    device.readPixelsInto(readBack);
    benchmark::DoNotOptimize(readBack.pixels.data());
  }
  state.counters["batches"] = canvas.frameStats().batches;
}

BENCHMARK(BM_ElementTreeImages)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCanvasImages)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

// Batching rules of the canvas: the vertex cache setting, what flushes a batch, and the per-frame
// counters of batches, vertices and primitives.
#include "render_test_support.h"

namespace lu::test {
namespace {

struct CacheCase {
  int requested;
  int expected;
};

class RenderVertexCacheTest : public ::testing::TestWithParam<CacheCase> {};

TEST_P(RenderVertexCacheTest, RoundsUpToFourAndClamps) {
  Canvas2D canvas(nullptr);
  EXPECT_TRUE(canvas.SetVertexCache(GetParam().requested));
  EXPECT_EQ(canvas.VertexCache(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, RenderVertexCacheTest,
                         ::testing::Values(CacheCase{1000, 1000}, CacheCase{1001, 1004},
                                           CacheCase{1003, 1004}, CacheCase{100, 512},
                                           CacheCase{100000, 65536}, CacheCase{-7, 512}, CacheCase{512, 512},
                                           CacheCase{65536, 65536}, CacheCase{4096, 4096}));

// A device whose canvas is set up before the device initialises (settings that need that).
class RenderBatchTest : public ::testing::Test {
 protected:
  void start(int vertexCache) {
    device_ = makeHeadlessDevice();
    canvas_ = std::make_unique<Canvas2D>(device_.get());
    ASSERT_TRUE(canvas_->SetVertexCache(vertexCache));
    if (!device_->initialize()) GTEST_SKIP() << "no headless OpenGL 3.3 device: " << device_->lastError();
    first_ = makeImage(makeColor(255, 0, 0));
    second_ = makeImage(makeColor(0, 255, 0));
  }
  std::unique_ptr<TextureImage> makeImage(uint32_t color) {
    auto image = std::make_unique<TextureImage>(device_.get());
    image->setTextureSize(8, 8);
    EXPECT_TRUE(image->loadFromBitmap(Bitmap(8, 8, color)));
    return image;
  }
  CanvasFrameStats frame(const std::function<void()>& draw) {
    const uint32_t black = 0xFF000000u;
    device_->render(draw, &black);
    return canvas_->frameStats();
  }

  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<Canvas2D> canvas_;
  std::unique_ptr<TextureImage> first_;
  std::unique_ptr<TextureImage> second_;
};

TEST_F(RenderBatchTest, ThousandDrawsOfOneTextureAndCodeMakeOneBatch) {
  start(8192);
  const CanvasFrameStats stats = frame([&] {
    for (int i = 0; i < 1000; ++i)
      canvas_->DrawImage(first_.get(), static_cast<float>(i % 900), 10, 0, 0xFFFFFFFFu, 1284);
  });
  EXPECT_EQ(stats.batches, 1);
  EXPECT_EQ(stats.vertices, 4000);
  EXPECT_EQ(stats.primitives, 2000);
}

TEST_F(RenderBatchTest, IndexRoomSplitsLongRuns) {
  start(4096);
  // Six indices per quad: 4096 indices hold 682 quads.
  const CanvasFrameStats stats = frame([&] {
    for (int i = 0; i < 1000; ++i) canvas_->DrawImage(first_.get(), 0, 0, 0, 0xFFFFFFFFu, 1284);
  });
  EXPECT_EQ(stats.batches, 2);
  EXPECT_EQ(stats.primitives, 2000);
}

TEST_F(RenderBatchTest, AlternatingTexturesMakeABatchEach) {
  start(8192);
  const CanvasFrameStats stats = frame([&] {
    for (int i = 0; i < 1000; ++i) {
      canvas_->DrawImage(i % 2 ? second_.get() : first_.get(), 0, 0, 0, 0xFFFFFFFFu, 1284);
    }
  });
  EXPECT_EQ(stats.batches, 1000);
}

TEST_F(RenderBatchTest, CodeKindAndColourModulationChangesFlush) {
  start(4096);
  const CanvasFrameStats codes = frame([&] {
    for (int i = 0; i < 10; ++i) canvas_->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, i % 2 ? 1284 : 260);
  });
  EXPECT_EQ(codes.batches, 10);
  const CanvasFrameStats kinds = frame([&] {
    for (int i = 0; i < 5; ++i) {
      canvas_->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, 1284);
      canvas_->DrawLine({0, 0}, {5, 5}, 0xFFFFFFFFu, 0xFFFFFFFFu, 1284);
    }
  });
  EXPECT_EQ(kinds.batches, 10);
  EXPECT_EQ(kinds.primitives, 15);
}

// Shadowed white text alternates a tinted shadow and a white glyph of one image: white and tinted draws
// share the batch, and the white ones show their texels exactly as drawn alone.
TEST_F(RenderBatchTest, WhiteAndTintedDrawsShareABatchWithUnchangedPixels) {
  start(4096);
  Bitmap source(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      source.at(x, y) = makeColor(static_cast<uint8_t>(60 * x + 7), static_cast<uint8_t>(60 * y + 3), 201,
                                  static_cast<uint8_t>(255 - 50 * x));
    }
  }
  TextureImage picture(device_.get());
  picture.setTextureSize(4, 4);
  ASSERT_TRUE(picture.loadFromBitmap(source));
  const CanvasFrameStats mixed = frame([&] {
    canvas_->SetAntialias(false);
    for (int i = 0; i < 10; ++i) {
      canvas_->DrawImage(&picture, static_cast<float>(10 * i), 20, 0, 0x80FF0000u, kDrawFxCopy);
      canvas_->DrawImage(&picture, static_cast<float>(10 * i), 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
    }
  });
  EXPECT_EQ(mixed.batches, 1);
  const Bitmap target = device_->readPixels();
  // Copy writes the texel's colour; the target keeps no alpha.
  for (int i = 0; i < 10; ++i) {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(target.at(10 * i + x, y), source.at(x, y) | 0xFF000000u)
            << "copy " << i << " at " << x << "," << y;
      }
    }
  }
  // The tinted copies are modulated: red and green vanish, blue stays (201), as blue is the tint.
  EXPECT_EQ(target.at(0, 20), makeColor(0, 0, 201, 255));
}

TEST_F(RenderBatchTest, SettingsThatFlushEndTheBatch) {
  start(4096);
  const CanvasFrameStats stats = frame([&] {
    canvas_->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, 1284);
    canvas_->SetAntialias(!canvas_->Antialias());
    canvas_->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, 1284);
    canvas_->SetClipRect(ClipRect{});
    canvas_->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, 1284);
    canvas_->SetDithering(true);
    canvas_->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, 1284);
    canvas_->Flush();
    canvas_->Flush();
  });
  EXPECT_EQ(stats.batches, 4);
  EXPECT_EQ(stats.vertices, 16);
}

// Image elements set the filter before every draw: setting the value it already has must not end the
// batch; only a real change does.
TEST_F(RenderBatchTest, SettingAnUnchangedFilterOrDitherKeepsTheBatch) {
  start(8192);
  const CanvasFrameStats same = frame([&] {
    for (int i = 0; i < 1000; ++i) {
      canvas_->SetAntialias(true);
      canvas_->SetDithering(false);
      canvas_->DrawImage(first_.get(), static_cast<float>(i % 900), 10, 0, 0xFFFFFFFFu, 1284);
    }
  });
  EXPECT_EQ(same.batches, 1);
  EXPECT_EQ(same.primitives, 2000);
  const CanvasFrameStats alternating = frame([&] {
    for (int i = 0; i < 10; ++i) {
      canvas_->SetAntialias(i % 2 == 0);
      canvas_->DrawImage(first_.get(), 0, 0, 0, 0xFFFFFFFFu, 1284);
    }
  });
  EXPECT_EQ(alternating.batches, 10);
  EXPECT_FALSE(canvas_->Antialias());
}

// A batch hands the driver only the vertices it uses; quads take their indices from the device's fixed
// quad pattern, other primitives send their own.
TEST_F(RenderBatchTest, BatchesUploadOnlyWhatTheyUse) {
  start(4096);
  const RenderDevice::StreamStats before = device_->streamStats();
  const CanvasFrameStats stats = frame([&] {
    for (int i = 0; i < 1000; ++i) {
      canvas_->DrawImage(i % 2 ? second_.get() : first_.get(), 0, 0, 0, 0xFFFFFFFFu, 1284);
    }
  });
  ASSERT_EQ(stats.batches, 1000);
  const RenderDevice::StreamStats quads = device_->streamStats();
  EXPECT_EQ(quads.vertexBytes - before.vertexBytes, 1000u * 4 * 28);
  EXPECT_EQ(quads.indexBytes - before.indexBytes, 0u);
  EXPECT_EQ(quads.orphanings - before.orphanings, 0u);
  frame([&] {
    canvas_->FillTriangle({0, 0}, {4, 0}, {0, 4}, 0xFFFFFFFFu, 1);
    canvas_->DrawLine({0, 0}, {4, 4}, 0xFFFFFFFFu, 0xFFFFFFFFu, 1);
  });
  const RenderDevice::StreamStats listed = device_->streamStats();
  EXPECT_EQ(listed.vertexBytes - quads.vertexBytes, 5u * 28);
  EXPECT_EQ(listed.indexBytes - quads.indexBytes, 5u * 2);
}

// More vertices in one frame than the streaming buffer holds: drawing goes on in fresh storage and every
// quad lands. 240x200 one-pixel quads are 48000 quads, 5.4 MB of vertices.
TEST_F(RenderBatchTest, FramesLargerThanTheStreamingBufferDrawEverything) {
  start(65536);
  auto colorAt = [](int x, int y) {
    return makeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255);
  };
  const RenderDevice::StreamStats before = device_->streamStats();
  frame([&] {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 240; ++x) {
        canvas_->FillRect(static_cast<float>(x), static_cast<float>(y), 1, 1, colorAt(x, y), kDrawFxCopy);
      }
    }
    // A quad and a triangle in one batch: listed indices next to the quad pattern.
    canvas_->FillRect(300, 0, 4, 4, 0xFF00FF00u, kDrawFxCopy);
    canvas_->FillTriangle({310, 0}, {320, 0}, {310, 10}, 0xFF0000FFu, kDrawFxCopy);
  });
  EXPECT_GE(device_->streamStats().orphanings - before.orphanings, 1u);
  const Bitmap picture = device_->readPixels();
  int wrong = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 240; ++x) wrong += picture.at(x, y) == colorAt(x, y) ? 0 : 1;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(picture.at(301, 1), 0xFF00FF00u);
  EXPECT_EQ(picture.at(311, 1), 0xFF0000FFu);
}

TEST_F(RenderBatchTest, CountersStartAgainEachFrame) {
  start(4096);
  frame([&] {
    for (int i = 0; i < 3; ++i) canvas_->FillTriangle({0, 0}, {4, 0}, {0, 4}, 0xFFFFFFFFu, i % 2 ? 1 : 1284);
  });
  const CanvasFrameStats second = frame([&] {
    canvas_->FillTriangle({0, 0}, {4, 0}, {0, 4}, 0xFFFFFFFFu, 1);
  });
  EXPECT_EQ(second.batches, 1);
  EXPECT_EQ(second.vertices, 3);
  EXPECT_EQ(second.primitives, 1);
}

TEST_F(RenderBatchTest, VertexCacheIsFixedOnceInitialised) {
  start(1000);
  EXPECT_FALSE(canvas_->SetVertexCache(2000));
  EXPECT_EQ(canvas_->VertexCache(), 1000);
}

TEST_F(RenderBatchTest, LostDeviceDrawsNothingUntilReset) {
  start(4096);
  canvas_->onDeviceLost();
  const CanvasFrameStats lost = frame([&] { canvas_->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, 1284); });
  EXPECT_EQ(lost.batches, 0);
  EXPECT_EQ(device_->readPixels().at(0, 0), 0xFF000000u);
  canvas_->onDeviceReset();
  const CanvasFrameStats back = frame([&] { canvas_->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, 1284); });
  EXPECT_EQ(back.batches, 1);
  EXPECT_EQ(device_->readPixels().at(0, 0), 0xFFFFFFFFu);
}

TEST_F(RenderBatchTest, WindowModeSwitchKeepsTheCanvasDrawing) {
  start(4096);
  EXPECT_TRUE(device_->setWindowed(false));
  EXPECT_FALSE(device_->windowed());
  const CanvasFrameStats stats = frame([&] { canvas_->FillRect(0, 0, 2, 2, 0xFFFFFFFFu, 1284); });
  EXPECT_EQ(stats.batches, 1);
  EXPECT_TRUE(device_->present());
}

}  // namespace
}  // namespace lu::test

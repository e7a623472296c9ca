// Texture images without drawing: layout derivation and its failure rules, filling from a bitmap with the
// edge repeat and the colour key, GetPixel, the image store, and images that outlive their device.
#include <cmath>
#include <utility>

#include "base/log.h"
#include "media/render/image_store.h"
#include "render_test_support.h"

namespace lu::test {
namespace {

// One layout case: the values passed to the texture, pattern, visible and pattern-count setters,
// whether create() succeeds, and on success the derived patterns per row and column, the pattern
// total and the visible size.
struct LayoutCase {
  const char* name;
  int texW, texH, texCount, patW, patH, visW, visH, patCount;
  bool ok;
  int perRow, perColumn, patternCount, visibleW, visibleH;
};

class RenderLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RenderLayoutTest, DerivesOrFails) {
  const LayoutCase& c = GetParam();
  LogCapture log;
  TextureImage image;
  image.setTextureSize(c.texW, c.texH);
  image.setTextureCount(c.texCount);
  image.setPatternSize(c.patW, c.patH);
  image.setVisibleSize(c.visW, c.visH);
  image.setPatternCount(c.patCount);
  // create() derives the layout from the settings. On failure it leaves the image Failed and logs
  // "cannot be created".
  ASSERT_EQ(image.create(), c.ok) << c.name;
  if (!c.ok) {
    EXPECT_EQ(image.state(), TextureState::Failed);
    EXPECT_TRUE(log.contains("cannot be created")) << log.text();
    return;
  }
  EXPECT_EQ(image.state(), TextureState::Ready);
  EXPECT_EQ(image.patternsPerRow(), c.perRow);
  EXPECT_EQ(image.patternsPerColumn(), c.perColumn);
  EXPECT_EQ(image.patternsPerTexture(), c.perRow * c.perColumn);
  EXPECT_EQ(image.patternCount(), c.patternCount);
  EXPECT_EQ(image.visibleWidth(), c.visibleW);
  EXPECT_EQ(image.visibleHeight(), c.visibleH);
}

// In glyph_grid, 64 / 16 = 4 patterns fit per row and per column, 16 per texture, and pattern
// count 0 derives 2 x 16 = 32. In sizes_default_to_texture, zero or negative pattern and visible
// sizes take the 32x16 texture size. In visible_defaults_to_texture_beyond_pattern, the defaulted
// 16x16 visible size exceeds the 8x8 pattern, so creation fails.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RenderLayoutTest,
    ::testing::Values(
        LayoutCase{"frame_in_padded_texture", 66, 34, 8, 64, 32, 64, 32, 8, true, 1, 1, 8, 64, 32},
        LayoutCase{"glyph_grid", 64, 64, 2, 16, 16, 12, 14, 0, true, 4, 4, 32, 12, 14},
        LayoutCase{"sizes_default_to_texture", 32, 16, 1, 0, -1, 0, 0, 0, true, 1, 1, 1, 32, 16},
        LayoutCase{"zero_width_texture", 0, 16, 1, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        LayoutCase{"negative_height_texture", 16, -2, 1, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        LayoutCase{"pattern_wider_than_texture", 16, 16, 1, 17, 8, 8, 8, 0, false, 0, 0, 0, 0, 0},
        LayoutCase{"visible_larger_than_pattern", 16, 16, 1, 8, 8, 8, 9, 0, false, 0, 0, 0, 0, 0},
        LayoutCase{"visible_defaults_to_texture_beyond_pattern", 16, 16, 1, 8, 8, 0, 0, 0, false, 0, 0, 0, 0,
                   0},
        LayoutCase{"huge_texture", 100000, 16, 1, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        LayoutCase{"huge_count", 8192, 8192, 4000, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<LayoutCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A 256x64 picture described as 4 columns and 2 rows: eight 64x32 frames, each in a 66x34 texture.
TEST(RenderTextureFill, FramesGoToTheirTexturesWithEdgesRepeated) {
  // Within a frame every texel differs (green is x % 64, blue is y % 32), and frames differ in red
  // (frame * 30). A texel read from the wrong place or the wrong frame therefore shows up.
  Bitmap picture(256, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int frame = (y / 32) * 4 + x / 64;
      picture.at(x, y) = makeColor(static_cast<uint8_t>(frame * 30), static_cast<uint8_t>(x % 64),
                                   static_cast<uint8_t>(y % 32), 255);
    }
  }
  TextureImage image;
  image.setTextureSize(66, 34);
  image.setTextureCount(8);
  image.setPatternSize(64, 32);
  image.setVisibleSize(64, 32);
  image.setPatternCount(8);
  ASSERT_TRUE(image.loadFromBitmap(picture));
  for (int frame = 0; frame < 8; ++frame) {
    // Frames are taken left to right, then top to bottom: for example, frame 5 starts at (64, 32).
    const int sx = (frame % 4) * 64, sy = (frame / 4) * 32;
    EXPECT_EQ(image.GetPixel(0, 0, frame), picture.at(sx, sy)) << frame;
    EXPECT_EQ(image.GetPixel(63, 31, frame), picture.at(sx + 63, sy + 31)) << frame;
    EXPECT_EQ(image.GetPixel(20, 10, frame), picture.at(sx + 20, sy + 10)) << frame;
    // Spare columns repeat the right edge, spare rows the bottom edge, the corner the corner.
    EXPECT_EQ(image.GetPixel(64, 5, frame), picture.at(sx + 63, sy + 5));
    // Columns 64 and 65 are the two spare columns of the 66-wide texture, and rows 32 and 33 are
    // its two spare rows.
    EXPECT_EQ(image.GetPixel(65, 5, frame), picture.at(sx + 63, sy + 5));
    EXPECT_EQ(image.GetPixel(7, 33, frame), picture.at(sx + 7, sy + 31));
    EXPECT_EQ(image.GetPixel(65, 33, frame), picture.at(sx + 63, sy + 31));
  }
}

TEST(RenderTextureFill, PatternsFillAGridTextureInRowOrder) {
  // Six 2x2 patterns in a 6x4 picture (3 columns, 2 rows) go into one 4x8 texture of 2 columns, 4 rows.
  Bitmap picture(6, 4);
  // Each 2x2 cell is numbered row by row, (y / 2) * 3 + x / 2, and that number is its red value.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x)
      picture.at(x, y) = makeColor(static_cast<uint8_t>((y / 2) * 3 + x / 2), 0, 0, 255);
  }
  TextureImage image;
  // A 4x8 texture holds 4 / 2 = 2 patterns per row and 8 / 2 = 4 per column: eight slots, of which
  // six are used.
  image.setTextureSize(4, 8);
  image.setPatternSize(2, 2);
  image.setPatternCount(6);
  image.setVisibleSize(2, 2);
  ASSERT_TRUE(image.loadFromBitmap(picture));
  for (int k = 0; k < 6; ++k) {
    // Pattern k goes to slot column k % 2, row k / 2, and its bottom-right texel is read; for
    // example, pattern 5 is read at (3, 5).
    EXPECT_EQ(colorRed(image.GetPixel((k % 2) * 2 + 1, (k / 2) * 2 + 1, 0)), k) << "pattern " << k;
  }
  // (0, 6) lies in slot 6, the first slot after the six patterns.
  EXPECT_EQ(image.GetPixel(0, 6, 0), 0u) << "the unused slot stays transparent";
}

TEST(RenderTextureFill, ColourKeyLowersAlphaSmoothly) {
  Bitmap picture(4, 1);
  picture.at(0, 0) = makeColor(0, 0, 0, 255);    // the key itself
  picture.at(1, 0) = makeColor(51, 0, 0, 255);   // half way to the threshold
  picture.at(2, 0) = makeColor(120, 0, 0, 255);  // beyond the threshold
  picture.at(3, 0) = makeColor(20, 0, 0, 255);   // closer than half way
  TextureImage image;
  image.setTextureSize(4, 1);
  // Threshold = tolerance / 57.73502692 + 0.025 = 0.4, twice the distance of pixel 1 (0.2).
  const ColorKey key{makeColor(0, 0, 0), (0.4 - 0.025) * 57.73502692};
  // Only red differs from the key. Pixel 2 is 120 / 255 = 0.47 away, past the 0.4 threshold; pixel
  // 3 is 20 / 255 = 0.078 away.
  ASSERT_TRUE(image.loadFromBitmap(picture, key));
  EXPECT_EQ(image.GetPixel(0, 0, 0), makeColor(0, 0, 0, 0));
  // Half the threshold away gives about half of full alpha, 128 of 255.
  EXPECT_NEAR(colorAlpha(image.GetPixel(1, 0, 0)), 128, 1);
  EXPECT_EQ(image.GetPixel(2, 0, 0), picture.at(2, 0));
  // Nearer the key than half the threshold, alpha falls below 128 without reaching 0.
  const int closer = colorAlpha(image.GetPixel(3, 0, 0));
  EXPECT_GT(closer, 0);
  EXPECT_LT(closer, 128);
  // Keying lowers only alpha; red, green and blue stay as stored.
  EXPECT_EQ(image.GetPixel(1, 0, 0) & 0x00FFFFFFu, picture.at(1, 0) & 0x00FFFFFFu) << "colour kept";
}

TEST(RenderTextureFill, BlackKeyWithToleranceZeroClearsOnlyNearBlack) {
  Bitmap picture(3, 1);
  picture.at(0, 0) = makeColor(0, 0, 0, 255);
  picture.at(1, 0) = makeColor(255, 255, 255, 255);
  picture.at(2, 0) = makeColor(10, 0, 0, 255);  // distance 0.039, above the threshold 0.025
  TextureImage image;
  image.setTextureSize(3, 1);
  // With tolerance 0 the threshold is just the 0.025 of the formula above, so only colours that
  // close to black are cleared.
  ASSERT_TRUE(image.loadFromBitmap(picture, ColorKey{makeColor(0, 0, 0), 0}));
  EXPECT_EQ(colorAlpha(image.GetPixel(0, 0, 0)), 0);
  EXPECT_EQ(image.GetPixel(1, 0, 0), picture.at(1, 0));
  EXPECT_EQ(image.GetPixel(2, 0, 0), picture.at(2, 0));
}

TEST(RenderTextureFill, EmptyOrSmallSourcesAreReported) {
  LogCapture log;
  TextureImage empty;
  empty.setTextureSize(4, 4);
  // An empty bitmap makes the load fail and leaves the image Failed.
  EXPECT_FALSE(empty.loadFromBitmap(Bitmap()));
  EXPECT_EQ(empty.state(), TextureState::Failed);
  TextureImage small;
  small.setTextureSize(4, 4);
  small.setPatternSize(2, 2);
  small.setVisibleSize(2, 2);
  small.setPatternCount(4);
  // A 2x2 picture holds one 2x2 pattern of the four asked for. The load still succeeds, logs the
  // shortfall and fills the one pattern it has.
  EXPECT_TRUE(small.loadFromBitmap(Bitmap(2, 2, 0xFF0000FFu)));
  EXPECT_TRUE(log.contains("holds 1 of 4 patterns")) << log.text();
  EXPECT_EQ(small.GetPixel(1, 1, 0), 0xFF0000FFu);
}

struct PixelCase {
  int x, y, texture;
};

class RenderGetPixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(RenderGetPixelTest, OutsideTheTexturesIsZero) {
  TextureImage image;
  image.setTextureSize(3, 2);
  image.setTextureCount(2);
  // The pattern size defaults to the 3x2 texture, so the 6x2 picture fills both textures.
  ASSERT_TRUE(image.loadFromBitmap(Bitmap(6, 2, 0xFFFFFFFFu)));
  const PixelCase c = GetParam();
  EXPECT_EQ(image.GetPixel(c.x, c.y, c.texture), 0u);
}

// Each miss is one step outside the image: x or y at -1, x at the width 3, y at the height 2, or
// texture at the count 2 or at -1.
INSTANTIATE_TEST_SUITE_P(Misses, RenderGetPixelTest,
                         ::testing::Values(PixelCase{-1, 0, 0}, PixelCase{0, -1, 0}, PixelCase{3, 0, 0},
                                           PixelCase{0, 2, 0}, PixelCase{0, 0, 2}, PixelCase{0, 0, -1}));

TEST(RenderGetPixel, ReadsEachTextureAndNothingAfterRelease) {
  Bitmap picture(6, 2, makeColor(1, 2, 3, 4));
  // With 3x2 patterns, picture column 4 is column 1 of the second pattern, so (4, 1) appears as
  // (1, 1) of texture 1.
  picture.at(4, 1) = makeColor(9, 8, 7, 6);
  TextureImage image;
  image.setTextureSize(3, 2);
  image.setTextureCount(2);
  image.setPatternSize(3, 2);
  ASSERT_TRUE(image.loadFromBitmap(picture));
  EXPECT_EQ(image.GetPixel(1, 1, 1), makeColor(9, 8, 7, 6));
  EXPECT_EQ(image.GetPixel(1, 1, 0), makeColor(1, 2, 3, 4));
  // After release() the state is Released and GetPixel reads 0.
  image.release();
  EXPECT_EQ(image.state(), TextureState::Released);
  EXPECT_EQ(image.GetPixel(1, 1, 1), 0u);
}

TEST(RenderImageStore, KeepsAnOrderedListOfOwnedImages) {
  ImageStore store(nullptr);
  // Set before the adds, the store's mipmapping flag is taken on by each new image.
  store.SetMipMappping(true);
  TextureImage* a = store.add();
  TextureImage* b = store.add();
  TextureImage* c = store.add();
  EXPECT_TRUE(a->mipmapping());
  EXPECT_EQ(a->name(), "[unnamed]");
  EXPECT_EQ(store.count(), 3);
  EXPECT_EQ(store.indexOf(b), 1);
  // Removing index 1 moves c down from index 2 to 1, and the removed pointer is no longer found.
  store.removeAt(1);
  EXPECT_EQ(store.indexOf(b), -1);
  EXPECT_EQ(store.indexOf(c), 1);
  // removeAt ignores indices outside 0..count-1, and at() gives nullptr for them.
  store.removeAt(5);
  store.removeAt(-1);
  EXPECT_EQ(store.count(), 2);
  EXPECT_EQ(store.at(7), nullptr);
  // remove() reports whether the image was in the store: true the first time, false once it is
  // gone.
  EXPECT_TRUE(store.remove(a));
  EXPECT_FALSE(store.remove(a));
  store.clear();
  EXPECT_EQ(store.count(), 0);
}

TEST(RenderImageStore, FinalisingTheDeviceFreesEveryImage) {
  std::string error;
  auto device = createHeadlessDevice(&error);
  if (!device) GTEST_SKIP() << error;
  ImageStore store(device.get());
  TextureImage* image = store.add();
  image->setTextureSize(4, 4);
  ASSERT_TRUE(image->loadFromBitmap(Bitmap(4, 4, 0xFFFFFFFFu)));
  // Finalising the store's device removes every image from the store.
  device->finalize();
  EXPECT_EQ(store.count(), 0);
}

// Pictures live on the device. On the CPU side a 1024x768 picture keeps its alpha plane, 786432 bytes
// (one byte per texel), once uploaded; before that (no device yet) also its colours, four bytes a texel.
TEST(RenderImageMemory, UploadedPicturesKeepOnlyTheirAlphaPlane) {
  Bitmap picture(1024, 768);
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      // Alpha is x ^ y, so it varies from texel to texel and the alpha plane is checked at many
      // values.
      picture.at(x, y) = makeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                   static_cast<uint8_t>(x + y), static_cast<uint8_t>(x ^ y));
    }
  }
  TextureImage image(nullptr);
  image.setTextureSize(1024, 768);
  ASSERT_TRUE(image.loadFromBitmap(picture));
  // With no device, each texel costs four colour bytes plus one alpha byte: 1024 * 768 * 5 =
  // 3932160.
  EXPECT_EQ(image.cpuBytes(), 1024u * 768u * 5u) << "no device yet: colours and alpha";
  EXPECT_EQ(image.GetPixel(300, 200, 0), picture.at(300, 200));

  auto ctx = createHeadlessCanvas();
  if (!ctx) GTEST_SKIP() << "no headless device";
  // Asking for texture 0 on a device uploads it and returns a nonzero handle. From then on only
  // the one-byte-per-texel alpha plane stays on the CPU.
  ASSERT_NE(image.deviceTexture(0, ctx->device.get()), 0u);
  EXPECT_EQ(image.cpuBytes(), 1024u * 768u);
  // Colours come back from the device, alpha from the plane.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1023, 767}, std::pair{300, 200}, std::pair{5, 700}}) {
    EXPECT_EQ(image.GetPixel(x, y, 0), picture.at(x, y)) << x << "," << y;
    EXPECT_EQ(image.GetAlpha(x, y, 0), colorAlpha(picture.at(x, y))) << x << "," << y;
  }
  // x 1024 is one past the width, and texture 1 is past the only texture, so both read alpha 0.
  EXPECT_EQ(image.GetAlpha(1024, 0, 0), 0);
  EXPECT_EQ(image.GetAlpha(0, 0, 1), 0);
}

// Once its device is gone a picture keeps its layout and alpha plane (hit tests go on working), but its
// colours went with the device: GetPixel reads 0 and a new device draws nothing of it, reported once.
TEST(RenderImageLifetime, ColoursGoWithTheDeviceAlphaStays) {
  std::string error;
  auto first = createHeadlessDevice(&error);
  if (!first) GTEST_SKIP() << error;
  // The image is tied to the first device: after loading, deviceTexture(0) is nonzero even without
  // a device argument.
  TextureImage image(first.get());
  image.setTextureSize(2, 2);
  ASSERT_TRUE(image.loadFromBitmap(Bitmap(2, 2, makeColor(0, 0, 255, 200))));
  EXPECT_NE(image.deviceTexture(0), 0u);
  // Destroying the device clears the image's device pointer.
  first.reset();
  EXPECT_EQ(image.device(), nullptr);
  EXPECT_EQ(image.GetPixel(0, 0, 0), 0u);
  EXPECT_EQ(image.GetAlpha(0, 0, 0), 200);

  auto second = createHeadlessCanvas(&error);
  ASSERT_TRUE(second) << error;
  LogCapture log;
  const uint32_t black = 0xFF000000u;
  second->device->render([&] { second->canvas->DrawImage(&image, 0, 0, 0, 0xFFFFFFFFu, kDrawFxCopy); },
                         &black);
  // (1, 1) lies inside the 2x2 image drawn at (0, 0), yet it keeps the black background.
  EXPECT_EQ(second->device->readPixels().at(1, 1), black);
  EXPECT_TRUE(log.contains("went with an earlier device")) << log.text();
}

}  // namespace
}  // namespace lu::test

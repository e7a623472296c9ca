// Draw effect codes through the headless device: every blend factor and operation on a known background,
// vertex-colour modulation, and alpha testing.
#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "render_test_support.h"

namespace lu::test {
namespace {

struct Rgba {
  double c[4];  // red, green, blue, alpha in 0..1
};

Rgba toRgba(uint32_t color) {
  return Rgba{{colorRed(color) / 255.0, colorGreen(color) / 255.0, colorBlue(color) / 255.0,
               colorAlpha(color) / 255.0}};
}

// Reference blending as the draw effect tables define it, into a target without an alpha channel: the
// destination's alpha reads as 1 and the result is opaque.
double factor(int index, const Rgba& s, const Rgba& d, int channel) {
  switch (index) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return s.c[channel];
    case 3:
      return 1 - s.c[channel];
    case 4:
      return s.c[3];
    case 5:
      return 1 - s.c[3];
    case 6:
      return d.c[3];
    case 7:
      return 1 - d.c[3];
    case 8:
      return d.c[channel];
    case 9:
      return 1 - d.c[channel];
    case 10:
      return std::min(s.c[3], 1 - d.c[3]);
  }
  return 0;
}

uint32_t referenceBlend(uint32_t code, uint32_t source, uint32_t dest) {
  const int src = static_cast<int>(code & 0xFF), dst = static_cast<int>((code >> 8) & 0xFF);
  const int op = static_cast<int>((code >> 16) & 0xFF);
  const Rgba s = toRgba(source);
  Rgba d = toRgba(dest);
  d.c[3] = 1.0;
  uint8_t out[4] = {0, 0, 0, 255};
  for (int ch = 0; ch < 3; ++ch) {
    const double a = s.c[ch] * factor(src, s, d, ch), b = d.c[ch] * factor(dst, s, d, ch);
    double r = 0;
    switch (op) {
      case 0:
        r = a + b;
        break;
      case 1:
        r = b - a;
        break;
      case 2:
        r = a - b;
        break;
      case 3:
        r = std::min(s.c[ch], d.c[ch]);
        break;
      case 4:
        r = std::max(s.c[ch], d.c[ch]);
        break;
    }
    out[ch] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.0, 1.0) * 255));
  }
  return makeColor(out[0], out[1], out[2], out[3]);
}

constexpr uint32_t code(uint32_t src, uint32_t dest, uint32_t op) { return src | (dest << 8) | (op << 16); }

struct BlendCase {
  const char* name;
  uint32_t code;
};

class RenderBlendTest : public RenderTest, public ::testing::WithParamInterface<BlendCase> {};

// The background is cleared with alpha 64, which the target cannot hold: destination alpha reads as 1.
TEST_P(RenderBlendTest, FillRectMatchesTheBlendTables) {
  const uint32_t background = makeColor(200, 100, 50, 64);
  const uint32_t opaqueBackground = makeColor(200, 100, 50, 255);
  const uint32_t source = makeColor(40, 180, 220, 128);
  const uint32_t fx = GetParam().code;
  const Bitmap picture = drawFrame(background, [&] { canvas().FillRect(10, 10, 4, 4, source, fx); });
  const uint32_t expected = referenceBlend(fx, source, background);
  const uint32_t got = picture.at(11, 11);
  // Blending units round differently in the last bit.
  EXPECT_LE(channelDistance(got, expected), 1)
      << GetParam().name << ": got " << hex(got) << " want " << hex(expected);
  EXPECT_EQ(colorAlpha(got), 255u);
  EXPECT_EQ(picture.at(9, 9), opaqueBackground) << "outside the rectangle stays";
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RenderBlendTest,
    ::testing::Values(BlendCase{"copy_1", 1}, BlendCase{"alpha_1284", 1284}, BlendCase{"additive_260", 260},
                      BlendCase{"reverse_subtract", code(1, 1, 1)}, BlendCase{"subtract", code(1, 1, 2)},
                      BlendCase{"minimum", code(1, 1, 3)}, BlendCase{"maximum", code(1, 1, 4)},
                      BlendCase{"src_alpha_saturate", code(10, 1, 0)}, BlendCase{"zero_one", code(0, 1, 0)},
                      BlendCase{"src_colour_inv_src_colour", code(2, 3, 0)},
                      BlendCase{"dest_alpha_inv_dest_alpha", code(6, 7, 0)},
                      BlendCase{"dest_colour_zero", code(8, 0, 0)},
                      BlendCase{"inv_dest_colour_one", code(9, 1, 0)},
                      BlendCase{"inv_src_alpha_src_alpha_subtract", code(5, 4, 2)}),
    [](const ::testing::TestParamInfo<BlendCase>& caseInfo) { return std::string(caseInfo.param.name); });

using RenderDrawFxTest = RenderTest;

// Worked by hand for a target without alpha, cleared to transparent black (which it holds as opaque
// black): (destination alpha, inverse destination alpha, add) is source * 1 + target * 0, the source
// itself; (source alpha saturated, one, add) is source * min(alpha, 1 - 1) + target, the target unchanged.
TEST_F(RenderDrawFxTest, DestinationAlphaReadsAsOne) {
  const uint32_t source = makeColor(40, 180, 220, 128);
  const Bitmap picture = drawFrame(0, [&] {
    canvas().FillRect(0, 0, 2, 2, source, code(6, 7, 0));
    canvas().FillRect(10, 0, 2, 2, source, code(10, 1, 0));
  });
  EXPECT_EQ(picture.at(0, 0), makeColor(40, 180, 220, 255)) << hex(picture.at(0, 0));
  EXPECT_EQ(picture.at(10, 0), makeColor(0, 0, 0, 255)) << hex(picture.at(10, 0));
  EXPECT_EQ(picture.at(20, 0), makeColor(0, 0, 0, 255)) << "a cleared target reads back opaque";
}

TEST_F(RenderDrawFxTest, IndicesOutsideTheTablesAreReportedAndFallBack) {
  LogCapture log;
  const uint32_t background = makeColor(0, 0, 0, 255);
  const uint32_t source = makeColor(10, 20, 30, 255);
  // Source factor 99 falls back to one; destination zero, add: the source replaces the target.
  const Bitmap picture =
      drawFrame(background, [&] { canvas().FillRect(0, 0, 2, 2, source, code(99, 0, 0)); });
  EXPECT_EQ(picture.at(0, 0), source);
  EXPECT_TRUE(log.contains("names no blend factor")) << log.text();
}

// A 1x1 texture whose single texel is `texel`, drawn at (5, 5) with `color` and `fx`.
class RenderModulationTest : public RenderTest {
 protected:
  uint32_t drawTexel(uint32_t texel, uint32_t color, uint32_t fx, uint32_t background) {
    TextureImage* image = imageFrom(Bitmap(1, 1, texel));
    const Bitmap picture = drawFrame(background, [&] { canvas().DrawImage(image, 5, 5, 0, color, fx); });
    return picture.at(5, 5);
  }
};

TEST_F(RenderModulationTest, WhiteColourDrawsTheTextureAlone) {
  EXPECT_EQ(drawTexel(makeColor(255, 128, 0), 0xFFFFFFFFu, kDrawFxCopy, 0), makeColor(255, 128, 0));
}

TEST_F(RenderModulationTest, OtherColoursModulateTheTexture) {
  const uint32_t got = drawTexel(makeColor(255, 128, 0), makeColor(128, 255, 255, 255), kDrawFxCopy, 0);
  EXPECT_LE(channelDistance(got, makeColor(128, 128, 0)), 1) << hex(got);
}

TEST_F(RenderModulationTest, ColourAlphaFadesAnAlphaBlendedImage) {
  const uint32_t background = makeColor(0, 0, 255, 255);
  const uint32_t got =
      drawTexel(makeColor(255, 0, 0), makeColor(255, 255, 255, 51), kDrawFxAlphaBlend, background);
  EXPECT_LE(channelDistance(got, referenceBlend(1284, makeColor(255, 0, 0, 51), background)), 1) << hex(got);
}

TEST_F(RenderModulationTest, CopyDrawsTexelsOpaquelyEvenWithAlphaZero) {
  const uint32_t got =
      drawTexel(makeColor(255, 0, 0, 0), 0xFFFFFFFFu, kDrawFxCopy, makeColor(0, 0, 255, 255));
  EXPECT_EQ(got, makeColor(255, 0, 0, 255)) << "the target keeps no alpha";
}

TEST_F(RenderModulationTest, AlphaBlendLeavesTheBackgroundUnderAlphaZeroTexels) {
  const uint32_t background = makeColor(0, 0, 255, 255);
  EXPECT_EQ(drawTexel(makeColor(255, 0, 0, 0), 0xFFFFFFFFu, kDrawFxAlphaBlend, background), background);
}

// With (one, zero, maximum) an alpha-0 texel would still raise the target; the alpha test drops it.
TEST_F(RenderModulationTest, AlphaTestDropsAlphaZeroTexels) {
  const uint32_t background = makeColor(0, 0, 255, 255);
  const uint32_t maxCode = code(1, 0, 4);
  EXPECT_EQ(drawTexel(makeColor(255, 0, 0, 0), 0xFFFFFFFFu, maxCode, background), background);
  EXPECT_EQ(drawTexel(makeColor(255, 0, 0, 1), 0xFFFFFFFFu, maxCode, background), makeColor(255, 0, 255, 255))
      << "alpha 1 passes the test";
}

TEST(RenderAlphaTesting, OffLetsAlphaZeroTexelsThrough) {
  std::string error;
  auto device = createHeadlessDevice(&error);
  if (!device) GTEST_SKIP() << error;
  auto canvas = std::make_unique<Canvas2D>(nullptr);
  // Settings that need an uninitialised canvas: made on a detached canvas they stay as set.
  EXPECT_TRUE(canvas->SetAlphaTesting(false));
  Canvas2D live(device.get());
  EXPECT_FALSE(live.SetAlphaTesting(false)) << "cannot change once initialised";
  EXPECT_TRUE(live.AlphaTesting());

  // A canvas subscribed before the device initialises takes the setting.
  auto fresh = makeHeadlessDevice();
  Canvas2D canvasBeforeInit(fresh.get());
  ASSERT_TRUE(canvasBeforeInit.SetAlphaTesting(false));
  canvasBeforeInit.SetAntialias(false);
  ASSERT_TRUE(fresh->initialize()) << fresh->lastError();
  TextureImage image(fresh.get());
  image.setTextureSize(1, 1);
  ASSERT_TRUE(image.loadFromBitmap(Bitmap(1, 1, makeColor(255, 0, 0, 0))));
  const uint32_t background = makeColor(0, 0, 255, 255);
  fresh->render([&] { canvasBeforeInit.DrawImage(&image, 5, 5, 0, 0xFFFFFFFFu, code(1, 0, 4)); },
                &background);
  EXPECT_EQ(fresh->readPixels().at(5, 5), makeColor(255, 0, 255, 255));
}

}  // namespace
}  // namespace lu::test

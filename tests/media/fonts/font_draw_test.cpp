// Drawing bitmap fonts through the headless device and reading the pixels back: glyph placement, tag and
// gradient colours, the space advance, scale, shadow, bold, emboss and italic offsets. The block font's
// glyphs are solid 6x10 blocks at the left of 10x10 cells; the canvas draws with point filtering, so
// every probe is exact apart from the blending rounding noted where it applies.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "base/log.h"
#include "font_rasterizer.h"
#include "media/fonts/font_store.h"
#include "media/render/gl/create_device.h"
#include "test_font_records.h"

namespace lu {
namespace {

constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF808080u;

// Comparison of red, green and blue with a tolerance for blending rounding. Alpha is left out: blending
// writes a blended alpha into the target too, which the screen never shows.
::testing::AssertionResult colorNear(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) {
      return ::testing::AssertionFailure()
             << strFormat("colour 0x%08X differs from 0x%08X", actual, expected);
    }
  }
  return ::testing::AssertionSuccess();
}

// `over` at alpha `alpha` (0..255) blended onto opaque `under`, as alpha blending computes it.
uint32_t blend(uint32_t over, int alpha, uint32_t under) {
  uint32_t result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const double o = (over >> shift) & 0xFF;
    const double u = (under >> shift) & 0xFF;
    result |= static_cast<uint32_t>(std::lround((o * alpha + u * (255 - alpha)) / 255.0)) << shift;
  }
  return result;
}

class FontDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    headless_ = createHeadlessCanvas(&error);
    if (!headless_) GTEST_SKIP() << "no headless device: " << error;
    fonts_ = std::make_unique<FontStore>(headless_->device.get(), headless_->canvas.get());
    font_ = fonts_->addFontFromRecord(testing::blockFontRecord(), "blocks");
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    fonts_.reset();
    headless_.reset();
  }

  // Clears to `background`, runs `draw` in a scene and returns the picture.
  Bitmap render(const std::function<void()>& draw, uint32_t background) {
    headless_->device->render(draw, &background);
    return headless_->device->readPixels();
  }
  Bitmap drawText(const std::string& text, uint32_t top, uint32_t bottom, uint32_t background) {
    return render([&] { font_->TextOut(text, 100.0f, 100.0f, top, bottom, 1284); }, background);
  }

  std::unique_ptr<HeadlessCanvas> headless_;
  std::unique_ptr<FontStore> fonts_;
  BitmapFont* font_ = nullptr;
};

struct Probe {
  int dx;  // from the pen start (100, 100)
  int dy;
  uint32_t color;
};

TEST_F(FontDraw, GlyphsLandAtTheirAdvancesInTheTagColour) {
  // Glyph blocks: A at columns 0..5, B (advance 6 + correction 1) at 7..12; the tags make top and bottom
  // green.
  const Bitmap picture = drawText("#$FF00FF00&$FF00FF00AB", kWhite, kRed, kBlack);
  const Probe probes[] = {{0, 0, kGreen},  {5, 9, kGreen},  {6, 5, kBlack},  {7, 0, kGreen},  {12, 9, kGreen},
                          {13, 5, kBlack}, {-1, 5, kBlack}, {0, -1, kBlack}, {0, 10, kBlack}, {3, 5, kGreen}};
  for (const Probe& p : probes) {
    EXPECT_TRUE(colorNear(picture.at(100 + p.dx, 100 + p.dy), p.color, 0)) << p.dx << "," << p.dy;
  }
}

TEST_F(FontDraw, TagWithOneCharacterAfterItIsDrawnAsText) {
  // Ten characters without glyphs advance 3 each (0.3 of the 10-pixel cell); then A, white.
  const Bitmap picture = drawText("#$FF0000FFA", kWhite, kWhite, kBlack);
  EXPECT_TRUE(colorNear(picture.at(100, 105), kBlack, 0));
  EXPECT_TRUE(colorNear(picture.at(129, 105), kBlack, 0));
  EXPECT_TRUE(colorNear(picture.at(130, 105), kWhite, 0));
  EXPECT_TRUE(colorNear(picture.at(135, 105), kWhite, 0));
  EXPECT_TRUE(colorNear(picture.at(136, 105), kBlack, 0));
}

TEST_F(FontDraw, LayoutFollowsSpaceAdvanceAndScale) {
  struct Case {
    const char* text;
    double scale;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // A character below the first one draws nothing and moves the pen by 0.3 * 10 = 3.
      {"\x10"
       "A",
       1.0,
       {{2, 5, kGrey}, {3, 5, kRed}, {8, 5, kRed}, {9, 5, kGrey}, {0, 0, kGrey}}},
      {" A", 1.0, {{2, 5, kGrey}, {3, 5, kRed}}},
      // Scale 2: the block grows to 12x20 and the advances double.
      {"AA",
       2.0,
       {{0, 0, kRed}, {11, 19, kRed}, {12, 5, kGrey}, {13, 5, kGrey}, {14, 5, kRed}, {0, 20, kGrey}}},
      {"A", 0.5, {{0, 0, kRed}, {2, 4, kRed}, {3, 2, kGrey}, {1, 5, kGrey}}},
      // Glyph sizes round halves to even. Scale 0.25: the 10x10 cell becomes 2x2 (not 3x3); the block's
      // six columns of ten fill the first pixel column only.
      {"A", 0.25, {{0, 0, kRed}, {0, 1, kRed}, {1, 0, kGrey}, {0, 2, kGrey}}},
      // Scale 1.25: the cell becomes 12x12 (not 13x13); the block fills rows 0..11 and columns 0..6.
      {"A", 1.25, {{0, 11, kRed}, {0, 12, kGrey}, {6, 5, kRed}, {7, 5, kGrey}}},
  };
  for (const Case& c : cases) {
    font_->scale = c.scale;
    const Bitmap picture = drawText(c.text, kRed, kRed, kGrey);
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(colorNear(picture.at(100 + p.dx, 100 + p.dy), p.color, 0))
          << "text " << c.text << " scale " << c.scale << " at " << p.dx << "," << p.dy;
    }
  }
}

TEST_F(FontDraw, GradientRunsFromTopToBottomColour) {
  const Bitmap picture = drawText("A", kRed, kBlue, kBlack);
  int previousRed = 256;
  int previousBlue = -1;
  for (int y = 0; y < 10; ++y) {
    const uint32_t pixel = picture.at(102, 100 + y);
    const int red = static_cast<int>(pixel & 0xFF);
    const int blue = static_cast<int>((pixel >> 16) & 0xFF);
    EXPECT_LT(red, previousRed) << "row " << y;
    EXPECT_GT(blue, previousBlue) << "row " << y;
    previousRed = red;
    previousBlue = blue;
  }
  EXPECT_GT(picture.at(102, 100) & 0xFF, 200u);
  EXPECT_GT((picture.at(102, 109) >> 16) & 0xFF, 200u);
}

TEST_F(FontDraw, ShadowBoldAndEmbossOffsets) {
  // Text red on grey; shadow opaque black; emboss opaque blue (0.65 of it when bold).
  const uint32_t boldEmboss = blend(kBlue, 166, kGrey);
  struct Case {
    const char* label;
    uint32_t style;
    double shadowDepth;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"plain", 0, 1.0, {{0, 0, kRed}, {5, 9, kRed}, {6, 5, kGrey}, {7, 11, kGrey}}},
      {"shadow (2, 2)",
       kFontShadow,
       1.0,
       {{0, 0, kRed},
        {5, 9, kRed},
        {6, 5, kBlack},
        {7, 11, kBlack},
        {1, 10, kGrey},
        {2, 10, kBlack},
        {8, 5, kGrey},
        {6, 1, kGrey}}},
      {"shadow depth 2 (4, 4)",
       kFontShadow,
       2.0,
       {{9, 13, kBlack}, {3, 13, kGrey}, {4, 13, kBlack}, {6, 3, kGrey}}},
      {"bold", kFontBold, 1.0, {{-1, 5, kRed}, {6, 5, kRed}, {-2, 5, kGrey}, {7, 5, kGrey}}},
      {"bold shadow (3, 2)",
       kFontBold | kFontShadow,
       1.0,
       {{-1, 5, kRed}, {6, 5, kRed}, {8, 5, kBlack}, {9, 5, kGrey}, {2, 11, kGrey}, {3, 11, kBlack}}},
      {"emboss",
       kFontEmboss,
       1.0,
       {{-1, -1, kRed},
        {-1, 8, kRed},
        {4, -1, kRed},
        {0, 0, kBlue},
        {5, 9, kBlue},
        {5, -1, kGrey},
        {-1, 9, kGrey}}},
      {"bold emboss",
       kFontBold | kFontEmboss,
       1.0,
       {{-2, 0, kRed},
        {5, -1, kRed},
        {6, -1, kGrey},
        {6, 5, boldEmboss},
        {7, 5, kGrey},
        {-2, 9, kGrey},
        {-1, 9, boldEmboss}}},
  };
  for (const Case& c : cases) {
    font_->style = c.style;
    font_->shadowColor = kBlack;
    font_->shadowOpacity = 1.0;
    font_->shadowDepth = c.shadowDepth;
    font_->embossColor = kBlue;
    font_->embossOpacity = 1.0;
    const Bitmap picture = drawText("A", kRed, kRed, kGrey);
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(colorNear(picture.at(100 + p.dx, 100 + p.dy), p.color, 1))
          << c.label << " at " << p.dx << "," << p.dy;
    }
  }
}

TEST_F(FontDraw, ShadowOpacityAndColourComeFromTheFont) {
  font_->style = kFontShadow;
  font_->shadowColor = 0x00FF0000u;  // blue; its own alpha byte is replaced by the opacity
  font_->shadowOpacity = 0.5;
  const Bitmap picture = drawText("A", kRed, kRed, kGrey);
  EXPECT_TRUE(colorNear(picture.at(107, 111), blend(kBlue, 128, kGrey), 1));
}

// A shadowed white text alternates the tinted shadow and the white glyph at every glyph, all of one image
// and code: the whole text is one batch, and the glyphs stay pure white.
TEST_F(FontDraw, ShadowedWhiteTextIsOneBatch) {
  font_->style = kFontShadow;
  font_->shadowColor = kBlack;
  font_->shadowOpacity = 0.5;
  const Bitmap picture = drawText("ABCDABCD", kWhite, kWhite, kGrey);
  EXPECT_EQ(headless_->canvas->frameStats().batches, 1);
  EXPECT_TRUE(colorNear(picture.at(100, 100), kWhite, 0));
  EXPECT_TRUE(colorNear(picture.at(105, 109), kWhite, 0));
  EXPECT_TRUE(colorNear(picture.at(107, 111), blend(kBlack, 128, kGrey), 1));
}

TEST_F(FontDraw, ItalicSlantsTopRightAndBottomLeft) {
  font_->style = kFontItalic;
  const Bitmap picture = drawText("A", kRed, kRed, kGrey);
  // The first red column of a row.
  auto firstRed = [&](int y) {
    for (int x = 90; x < 120; ++x) {
      if (colorNear(picture.at(x, y), kRed, 0)) return x;
    }
    return -1;
  };
  const int top = firstRed(100);
  const int bottom = firstRed(109);
  ASSERT_GE(top, 0);
  ASSERT_GE(bottom, 0);
  // The corners move by 10 / 8 = 1.25 each way: about 2.5 pixels between top and bottom edges.
  EXPECT_GE(top - bottom, 1);
  EXPECT_LE(top - bottom, 3);
  EXPECT_GT(top, 100);
  EXPECT_LT(bottom, 100);
}

TEST_F(FontDraw, UnloadedFontDrawsNothing) {
  font_->unload();
  const Bitmap picture = drawText("AB", kRed, kRed, kGrey);
  for (int x = 95; x < 120; ++x) EXPECT_TRUE(colorNear(picture.at(x, 105), kGrey, 0)) << x;
}

TEST_F(FontDraw, DeviceFinaliseFreesEveryFont) {
  ASSERT_EQ(fonts_->count(), 1);
  headless_->device->finalize();
  EXPECT_EQ(fonts_->count(), 0);
  EXPECT_EQ(fonts_->FindFont("blocks"), nullptr);
}

TEST_F(FontDraw, RasterizedFontDrawsInsideItsCells) {
  const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "DejaVu fonts are not installed";
  std::optional<RasterizedFont> rasterized = rasterizeFont(dejavu, 24, nullptr);
  ASSERT_TRUE(rasterized.has_value());
  BitmapFont* font = fonts_->addFontFromRecord(rasterized->record, "DejaVu24");
  ASSERT_NE(font, nullptr);
  // Lit pixels and their bounding box for a text drawn at (200, 200) in white on black.
  struct Ink {
    int count = 0, left = 9999, top = 9999, right = -1, bottom = -1;
  };
  auto inkOf = [&](const std::string& text) {
    const Bitmap picture = render([&] { font->TextOut(text, 200.0f, 200.0f, kWhite, kWhite, 1284); }, kBlack);
    Ink ink;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        if ((picture.at(x, y) & 0xFF) == 0) continue;
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
    return ink;
  };
  const Ink one = inkOf("H");
  ASSERT_GT(one.count, 0);
  EXPECT_GE(one.left, 200);
  EXPECT_GE(one.top, 200);
  EXPECT_LT(one.right, 200 + rasterized->cellWidth);
  EXPECT_LT(one.bottom, 200 + rasterized->cellHeight);
  EXPECT_LT(one.bottom, 200 + rasterized->baseline);  // H stands on the baseline
  // Whole-pixel advances and point filtering: a second H is an exact copy further right.
  const Ink two = inkOf("HH");
  EXPECT_EQ(two.count, 2 * one.count);
  EXPECT_EQ(two.right - one.right, static_cast<int>(font->TextWidth("H")));
  // A Cyrillic word draws too.
  EXPECT_GT(inkOf("\xCF\xF0\xE8\xE2\xE5\xF2").count, 3 * one.count);  // "Привет"
}

}  // namespace
}  // namespace lu

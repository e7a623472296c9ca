// The text element drawn through the headless device and read back: glyph pixels at whole-pixel positions
// (exact: the block font's glyphs are solid and drawn with point filtering), alignment in the box, line
// spacing, the gradient's end rows, shadow and emboss alphas, the filtering choice, the Unicode glyph
// picture, and texts that draw nothing. Blending rounding is allowed one step where a colour is blended.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/log.h"
#include "game_folder.h"
#include "media/render/canvas2d.h"
#include "media/store/picture_store.h"
#include "picture_writers.h"
#include "text_test_support.h"

namespace lu {
namespace {

using namespace std::string_literals;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF808080u;

// Red, green and blue within `tolerance`; alpha is not what the screen shows.
::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 0) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure() << strFormat("0x%08X is not 0x%08X", actual, expected);
  }
  return ::testing::AssertionSuccess();
}

// An opaque colour from its three channels.
uint32_t rgb(int r, int g, int b) { return makeColor(uint8_t(r), uint8_t(g), uint8_t(b)); }

class TextDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.skipReason.empty()) GTEST_SKIP() << game.skipReason;
    text = game.addText("Caption");
    text->rX = 100;
    text->rY = 100;
    text->colour1 = kGreen;
    text->colour2 = kGreen;
  }
  void set(const char* name, PropertyValue value) { ASSERT_TRUE(text->setProperty(name, value)); }

  struct Probe {
    int x;
    int y;
    uint32_t color;
  };
  void expectPixels(const Bitmap& picture, std::initializer_list<Probe> probes, int tolerance = 0) {
    for (const Probe& p : probes)
      EXPECT_TRUE(near(picture.at(p.x, p.y), p.color, tolerance)) << p.x << "," << p.y;
  }

  test::TextSession game{true};
  TextElement* text = nullptr;
};

TEST_F(TextDraw, GlyphsOfALineLandAtTheirAdvances) {
  set("Text", "AB"s);
  const Bitmap picture = game.drawScreen(kBlack);
  // A covers columns 100..105, B (advance 7) 107..112; both are drawn 10 rows tall.
  expectPixels(picture, {{100, 100, kGreen},
                         {105, 109, kGreen},
                         {106, 105, kBlack},
                         {107, 100, kGreen},
                         {112, 109, kGreen},
                         {113, 105, kBlack},
                         {99, 105, kBlack},
                         {100, 99, kBlack},
                         {100, 110, kBlack}});
  EXPECT_FALSE(game.headless->canvas->Antialias()) << "a whole-pixel position draws with point filtering";
}

TEST_F(TextDraw, AlignmentPlacesTheLinesInTheBox) {
  struct Case {
    const char* what;
    TLUPosHor hor;
    TLUPosVert vert;
    int left;  // where A's first column lands
    int top;
  };
  // The box is 100 x 50; "AB" is 14 wide and 10 tall (its tallest glyph).
  const Case cases[] = {
      {"left top", TLUPosHor::phLeft, TLUPosVert::pvTop, 100, 100},
      {"right bottom", TLUPosHor::phRight, TLUPosVert::pvBottom, 186, 140},
      {"centre centre", TLUPosHor::phCenter, TLUPosVert::pvCenter, 143, 120},
  };
  set("SizeX", int64_t{100});
  set("SizeY", int64_t{50});
  set("Text", "AB"s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    text->PosHor = c.hor;
    text->PosVert = c.vert;
    const Bitmap picture = game.drawScreen(kBlack);
    expectPixels(picture, {{c.left, c.top, kGreen},
                           {c.left + 12, c.top + 9, kGreen},
                           {c.left - 1, c.top, kBlack},
                           {c.left + 13, c.top, kBlack},
                           {c.left, c.top - 1, kBlack},
                           {c.left, c.top + 10, kBlack}});
  }
}

TEST_F(TextDraw, LinesFollowEachOtherByTheirHeightPlusTheInterval) {
  set("EnEnter", int64_t{1});
  set("Interval", 5.0);
  // "AB" is 10 tall: "CD" starts 15 below it.
  set("Text", "AB\\nCD"s);
  const Bitmap picture = game.drawScreen(kBlack);
  expectPixels(picture, {{100, 109, kGreen},
                         {100, 110, kBlack},
                         {100, 114, kBlack},
                         {100, 115, kGreen},
                         {107, 124, kGreen},
                         {107, 125, kBlack}});
}

TEST_F(TextDraw, BottomAlignedThreeLinesStartAtTheTotalHeightFromTheBottom) {
  // Three lines 20 tall (scale 2), interval 5, box 100 tall: the first starts at y + 30.
  set("EnEnter", int64_t{1});
  set("Interval", 5.0);
  set("SizeY", int64_t{100});
  set("Scale", 2.0);
  text->PosVert = TLUPosVert::pvBottom;
  set("Text", "A\\nA\\nA"s);
  const Bitmap picture = game.drawScreen(kBlack);
  // Scaled glyphs are filtered: rows inside a block are exact, its edge rows are blends.
  expectPixels(picture, {{104, 129, kBlack},
                         {104, 132, kGreen},
                         {104, 147, kGreen},
                         {104, 151, kBlack},
                         {104, 157, kGreen},
                         {104, 182, kGreen},
                         {104, 197, kGreen},
                         {104, 201, kBlack}});
  EXPECT_TRUE(game.headless->canvas->Antialias()) << "a scaled text draws with linear filtering";
}

TEST_F(TextDraw, AFractionalPositionDrawsWithLinearFiltering) {
  set("Text", "A"s);
  text->rX = 100.5;
  game.drawScreen(kBlack);
  EXPECT_TRUE(game.headless->canvas->Antialias());
  text->rX = 100;
  game.drawScreen(kBlack);
  EXPECT_FALSE(game.headless->canvas->Antialias());
}

TEST_F(TextDraw, GradientRunsFromTheTopColourToTheBottomColour) {
  set("Text", "A"s);
  text->colour1 = kRed;
  text->colour2 = kBlue;
  const Bitmap picture = game.drawScreen(kBlack);
  // Row k of the 10 rows shows the colour from k / 10 (vertices on pixel centres) to (k + 0.5) / 10 (on
  // pixel corners) of the way down, depending on the device's half-pixel convention: the top row is at
  // most 13 steps from red, the bottom row between 0.9 and 0.95 of the way to blue.
  EXPECT_TRUE(near(picture.at(102, 100), kRed, 13));
  EXPECT_TRUE(near(picture.at(102, 109), rgb(19, 0, 236), 7));
  int previousRed = 256;
  for (int y = 100; y < 110; ++y) {
    const int red = colorRed(picture.at(102, y));
    EXPECT_LT(red, previousRed) << "row " << y;
    EXPECT_EQ(red + colorBlue(picture.at(102, y)), 255) << "row " << y;
    previousRed = red;
  }
}

TEST_F(TextDraw, DefaultColoursFadeFromOpaqueWhiteToTransparent) {
  TextElement* plain = game.addText("Plain");
  plain->rX = 200;
  plain->rY = 100;
  plain->setProperty("Text", "A"s);
  const Bitmap picture = game.drawScreen(kGrey);
  // As in the gradient test, the rows sample the gradient at k / 10 to (k + 0.5) / 10. Top row: white at
  // alpha 1 to 0.95 over grey, 255 to 237; bottom row: white times f at alpha f over grey, with f from 0.1
  // (25.5 * 0.1 + 128 * 0.9 = 118) to 0.05 (122).
  EXPECT_TRUE(near(picture.at(202, 100), rgb(246, 246, 246), 9));
  EXPECT_TRUE(near(picture.at(202, 109), rgb(120, 120, 120), 2));
}

TEST_F(TextDraw, ShadowAlphaIsTheShadowOpacityWhateverTheColoursOwnAlpha) {
  set("Text", "A"s);
  set("Shadow", int64_t{1});
  for (uint32_t shadow : {0x00FF0000u, 0xFFFF0000u, 0x40FF0000u}) {
    SCOPED_TRACE(test::hexColour(shadow));
    set("hxShadColor", int64_t{shadow});
    const Bitmap picture = game.drawScreen(kBlack);
    // Blue at alpha round(0.5 * 255) = 128 over black, two pixels right and down of the glyph.
    expectPixels(picture,
                 {{106, 105, rgb(0, 0, 128)},
                  {103, 111, rgb(0, 0, 128)},
                  {102, 102, kGreen},
                  {108, 105, kBlack},
                  {103, 112, kBlack}},
                 1);
  }
}

TEST_F(TextDraw, EmbossMovesTheGlyphAndLaysTheEmbossColourOverIt) {
  set("Text", "A"s);
  set("Emboss", int64_t{1});
  const Bitmap picture = game.drawScreen(kBlack);
  // The glyph moves to 99..104 x 99..108; the black overlay at alpha round(0.8 * 255) = 204 covers
  // 100..105 x 100..109.
  const uint32_t dimmed = rgb(0, 51, 0);
  expectPixels(picture,
               {{99, 99, kGreen},
                {104, 99, kGreen},
                {99, 108, kGreen},
                {100, 100, dimmed},
                {104, 108, dimmed},
                {105, 100, kBlack},
                {100, 109, kBlack}},
               1);
}

TEST_F(TextDraw, ChildrenAreDrawnAfterTheTextAndOnlyInTheirLayers) {
  set("Text", "A"s);
  text->SetOrder(1);
  TextElement* child = game.addText("Child", text);
  child->rX = 20;
  child->setProperty("Text", "A"s);
  child->colour1 = child->colour2 = kRed;
  Bitmap layer0 = game.drawScreen(kBlack, 0);
  EXPECT_TRUE(near(layer0.at(122, 105), kRed)) << "the child draws at the text's position plus its own";
  EXPECT_TRUE(near(layer0.at(102, 105), kBlack)) << "the text draws only in its own layer";
  Bitmap layer1 = game.drawScreen(kBlack, 1);
  EXPECT_TRUE(near(layer1.at(102, 105), kGreen));
  EXPECT_TRUE(near(layer1.at(122, 105), kBlack));
}

TEST_F(TextDraw, TextsThatCannotDrawDrawNothingAndSaySoOnce) {
  LogCapture log;
  struct Case {
    const char* what;
    const char* font;
    std::string text;
    double scale;
    double x;
    double interval;
    int sizeX;
    const char* logged;  // nullptr: nothing is logged
  };
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"unknown font", "NoSuchFont", "AB", 1, 100, 0, 100, "no font named \"NoSuchFont\""},
      {"no font at all", "", "AB", 1, 100, 0, 100, nullptr},
      {"empty text", "Blocks", "", 1, 100, 0, 100, nullptr},
      {"NaN scale", "Blocks", "AB", nan, 100, 0, 100, "Scale is not a usable number"},
      {"infinite scale", "Blocks", "AB", inf, 100, 0, 100, "Scale is not a usable number"},
      {"huge scale", "Blocks", "AB", 1e30, 100, 0, 100, "Scale is not a usable number"},
      {"NaN position", "Blocks", "AB", 1, nan, 0, 100, nullptr},
      {"infinite position", "Blocks", "AB", 1, -inf, 0, 100, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    TextElement* bad = game.addText(c.what);
    bad->setProperty("Font", std::string(c.font));
    bad->setProperty("Scale", c.scale);
    bad->setProperty("Interval", c.interval);
    bad->setProperty("SizeX", int64_t{c.sizeX});
    bad->setProperty("Text", c.text);
    bad->rX = c.x;
    bad->rY = 300;
    text->Vis = false;
    for (int frame = 0; frame < 2; ++frame) {
      const Bitmap picture = game.drawScreen(kBlack);
      int lit = 0;
      for (uint32_t pixel : picture.pixels) lit += (pixel & 0xFFFFFFu) != 0;
      EXPECT_EQ(lit, 0);
    }
    if (c.logged != nullptr) {
      const size_t first = log.text().find(c.logged);
      EXPECT_NE(first, std::string::npos) << log.text();
      EXPECT_EQ(log.text().find(c.logged, first + 1), std::string::npos) << "logged once: " << log.text();
    } else {
      EXPECT_EQ(log.text(), "");
    }
    bad->Vis = false;
  }
}

TEST_F(TextDraw, HugeBoxesAndNaNIntervalsStillDrawTheText) {
  set("EnEnter", int64_t{1});
  set("Interval", std::nan(""));
  set("SizeX", int64_t{std::numeric_limits<int32_t>::max()});
  set("SizeY", int64_t{std::numeric_limits<int32_t>::min()});
  set("Text", "A\\nB"s);
  const Bitmap picture = game.drawScreen(kBlack);
  // A NaN interval counts as 0: B's line starts 10 below A's.
  expectPixels(picture, {{100, 100, kGreen}, {100, 110, kGreen}, {100, 120, kBlack}});
}

// The Unicode bitmap path: a glyph picture of four 10x10 frames; frame i is a white block i + 2 columns
// wide. The block font's "W" is 8 tall, so at Scale 1.25 the Unicode scale is 10 / 10 = 1.
class UnicodeDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.skipReason.empty()) GTEST_SKIP() << game.skipReason;
    Bitmap frames(40, 10, 0);
    for (int i = 0; i < 4; ++i) {
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < i + 2; ++x) frames.at(i * 10 + x, y) = kWhite;
      }
    }
    folder.write("unicode\\unicode.png", testing::writePngRgba(frames));
    folder.write("unicode\\unicode.an", "4\n1\n");
    UnicodeGlyphTable glyphs;
    glyphs.glyphs.resize(0x430);
    glyphs.glyphs['a'] = GlyphMetrics{0, 6};
    glyphs.glyphs[0x416] = GlyphMetrics{1, 7};
    glyphs.glyphs[0x100] = GlyphMetrics{2, 0};  // advance 0: skipped
    glyphs.glyphs[0x42F] = GlyphMetrics{9, 5};  // beyond the picture's frames
    glyphPicture = game.session->pictures().AcquireImage("unicode\\unicode.png", true);
    ASSERT_NE(game.session->pictures().GetImage(glyphPicture), nullptr);
    test::supplyUnicodeFont(game.root(), std::move(glyphs), glyphPicture, {});
    text = game.addText("Unicode");
    text->rX = 100;
    text->rY = 100;
    text->setProperty("Scale", 1.25);
    text->colour1 = kRed;
    text->colour2 = kBlue;
  }

  testing::GameFolder folder;
  test::TextSession game{true, folder.path()};
  TLUIm* glyphPicture = nullptr;
  TextElement* text = nullptr;
};

TEST_F(UnicodeDraw, GlyphsComeFromTheGlyphPictureInTheTopColour) {
  LogCapture log;
  // a, Ж, code 0x100 (advance 0), code 0x42F (no frame), a code beyond the table, then a again.
  text->setProperty("Text",
                    "a\x01\x16\x04\x01\x00\x01\x01\x2F\x04\x01\x00\x20"
                    "a"s);
  const Bitmap picture = game.drawScreen(kBlack);
  // a: 2 columns at 100; Ж: 3 columns at 106; the skipped 0x42F still advances 5: the last a at 118.
  const struct {
    int x;
    uint32_t color;
  } probes[] = {{100, kRed},   {101, kRed},   {102, kBlack}, {105, kBlack}, {106, kRed}, {108, kRed},
                {109, kBlack}, {113, kBlack}, {117, kBlack}, {118, kRed},   {119, kRed}, {120, kBlack}};
  for (const auto& p : probes) {
    EXPECT_TRUE(near(picture.at(p.x, 100), p.color)) << p.x;
    EXPECT_TRUE(near(picture.at(p.x, 109), p.color)) << p.x << " (the top colour on all four corners)";
  }
  EXPECT_TRUE(near(picture.at(100, 110), kBlack));
  EXPECT_TRUE(log.contains("lacks glyphs")) << log.text();
  EXPECT_TRUE(game.headless->canvas->Antialias()) << "glyphs draw with linear filtering";
  ScriptValue width;
  text->getScriptName("TEXTSZ", width);
  EXPECT_DOUBLE_EQ(width.toFloat(), 6 + 7 + 5 + 6);
}

TEST_F(UnicodeDraw, WithoutTheGlyphPictureNothingIsDrawn) {
  LogCapture log;
  test::supplyUnicodeFont(game.root(), UnicodeGlyphTable{}, nullptr, {});
  text->setProperty("Text", "a"s);
  const Bitmap picture = game.drawScreen(kBlack);
  EXPECT_TRUE(near(picture.at(100, 100), kBlack));
  EXPECT_TRUE(log.contains("glyph picture is not loaded")) << log.text();
}

}  // namespace
}  // namespace lu

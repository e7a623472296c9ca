// TrueType text: the renderer (the game's own file, a family through fontconfig, the DejaVu fallback logged
// once, damaged files, long texts) and the text element's TrueType path in Unicode mode (the picture made
// once per text and drawn scaled inside the expected box). Uses the DejaVu fonts that setup installs.
#include "elements/truetype_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "base/log.h"
#include "game_folder.h"
#include "media/render/canvas2d.h"
#include "media/render/texture_image.h"
#include "text_test_support.h"

namespace lu {
namespace {

using namespace std::string_literals;

// Both fixtures skip when this file is absent, and the element tests copy it into the game folder
// as the game's Unicode TrueType file.
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Occurrences of `needle` in `text`.
size_t countOf(const std::string& text, std::string_view needle) {
  size_t count = 0;
  // Each search resumes one byte past the last match, so overlapping matches count too: "aaa"
  // holds "aa" twice.
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// The box of the pixels whose alpha is not 0; empty when there are none.
struct Box {
  // The extreme starting values let the first lit pixel set all four sides; `right` stays -1 only
  // when nothing was lit, which is what `empty` tests.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
Box litBox(const Bitmap& picture, uint32_t background, bool byAlpha) {
  Box box;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t p = picture.at(x, y);
      // By alpha, a pixel is unlit when fully transparent; otherwise it is unlit when its RGB
      // equals the background's, with the top byte masked off on both sides.
      if (byAlpha ? colorAlpha(p) == 0 : (p & 0xFFFFFFu) == (background & 0xFFFFFFu)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

class TrueTypeRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
  TrueTypeTextRenderer renderer;
};

TEST_F(TrueTypeRenderer, TheGamesOwnFileDrawsWhiteCoverageWithinThePicture) {
  LogCapture log;
  // The font choice is {file, family}; the text mixes Latin letters, a space and a Cyrillic
  // letter.
  const std::optional<Bitmap> picture = renderer.render(u"Hi \u0416", {kDejaVu, {}}, 30);
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->width, 30);
  EXPECT_GE(picture->height, 30);
  // The picture is at least the pixel size tall and at most a third taller, so it holds one line.
  EXPECT_LE(picture->height, 40) << "one line of a 30-pixel font";
  const Box lit = litBox(*picture, 0, true);
  ASSERT_FALSE(lit.empty());
  EXPECT_GT(lit.bottom - lit.top, 15) << "capitals are more than half the size tall";
  // Every pixel with any coverage must be pure white in RGB, which leaves the element free to tint
  // the picture when drawing.
  for (uint32_t p : picture->pixels) {
    if (colorAlpha(p) != 0) {
      EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << "glyphs are white";
    }
  }
  // The game's own readable file is no fallback, so nothing is logged.
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(renderer.resolve({kDejaVu, {}}), kDejaVu);
  EXPECT_FALSE(renderer.render(u"", {kDejaVu, {}}, 30)) << "an empty text has no picture";
  EXPECT_FALSE(renderer.render(u"\u0001\u0002", {kDejaVu, {}}, 30)) << "control characters are not drawn";
}

TEST_F(TrueTypeRenderer, FamiliesAreFoundThroughFontconfigOnlyWhenTheyExist) {
  const std::optional<std::filesystem::path> found = findFontFamilyFile("dejavu sans");
  ASSERT_TRUE(found);
  EXPECT_NE(found->filename().string().find("DejaVuSans"), std::string::npos) << *found;
  EXPECT_FALSE(findFontFamilyFile("No Such Family 4711"));
  EXPECT_FALSE(findFontFamilyFile(""));
  LogCapture log;
  EXPECT_TRUE(renderer.render(u"A", {{}, "DejaVu Sans"}, 20));
  EXPECT_EQ(log.text(), "") << "a family that exists is no fallback";
}

TEST_F(TrueTypeRenderer, WithoutAUsableFontDejaVuSansDrawsAndThatIsLoggedOnce) {
  testing::GameFolder folder;
  folder.write("damaged.ttf", "\x00\x01\x00\x00 not a font at all"s);
  // Each case leaves the renderer with no usable font of its own, so every one must end at DejaVu
  // Sans.
  const struct {
    const char* what;
    TrueTypeFontChoice choice;
  } cases[] = {
      {"missing file", {folder.path() / "missing.ttf", {}}},
      {"damaged file", {folder.path() / "damaged.ttf", {}}},
      {"unknown family", {{}, "No Such Family 4711"}},
      {"nothing asked", {{}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The capture is new for each case, so exactly one message per case over three renders means
    // the fallback is logged once for each choice, even on the same renderer.
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(renderer.render(u"Ab", c.choice, 30));
    EXPECT_EQ(countOf(log.text(), "drawing with DejaVu Sans"), 1u) << log.text();
    EXPECT_NE(renderer.resolve(c.choice).filename().string().find("DejaVuSans"), std::string::npos);
  }
}

TEST_F(TrueTypeRenderer, LongTextsAreCutAtTheLargestPictureAndSizesAreClamped) {
  LogCapture log;
  const std::u16string longText(5000, u'W');
  // 5000 'W's at 30 pixels are far wider than the largest texture side, so the picture is cut.
  const std::optional<Bitmap> wide = renderer.render(longText, {kDejaVu, {}}, 30);
  ASSERT_TRUE(wide);
  EXPECT_LE(wide->width, kMaxTextureSide);
  // The cut keeps all but less than 40 pixels of the largest side, about one glyph's width at this
  // size.
  EXPECT_GT(wide->width, kMaxTextureSide - 40);
  EXPECT_EQ(countOf(log.text(), "cut off"), 1u);
  // A pixel size of 1 << 30 is clamped, so the height stays within twice kMaxTrueTypePixels; a
  // negative size below still yields a picture at least one pixel tall.
  const std::optional<Bitmap> huge = renderer.render(u"A", {kDejaVu, {}}, 1 << 30);
  ASSERT_TRUE(huge);
  EXPECT_LE(huge->height, 2 * kMaxTrueTypePixels);
  const std::optional<Bitmap> tiny = renderer.render(u"A", {kDejaVu, {}}, -7);
  ASSERT_TRUE(tiny);
  EXPECT_GE(tiny->height, 1);
}

// The text element's TrueType path: Unicode mode with the game's TrueType file (DejaVu Sans copied into
// the game folder as "unicode\unicode.ttf").
class TrueTypeTextElement : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.skipReason.empty()) GTEST_SKIP() << game.skipReason;
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    std::ifstream in(kDejaVu, std::ios::binary);
    folder.write("unicode\\unicode.ttf", std::string(std::istreambuf_iterator<char>(in), {}));
    // A glyph table, even an empty one, puts the root in Unicode mode; the later test passes
    // std::nullopt to leave it.
    test::supplyUnicodeFont(game.root(), UnicodeGlyphTable{}, nullptr, folder.path() / "unicode/unicode.ttf");
    text = game.addText("Typed");
    // Anchor (200, 300) with a 200 x 40 box, centred both ways, gives the centre (300, 320) used
    // for the expected box.
    text->rX = 200;
    text->rY = 300;
    text->setProperty("SizeX", int64_t{200});
    text->setProperty("SizeY", int64_t{40});
    text->PosHor = TLUPosHor::phCenter;
    text->PosVert = TLUPosVert::pvCenter;
    // Green top colour, blue bottom colour: the checks below require red and blue to be 0 wherever
    // the frame is lit.
    text->colour1 = 0xFF00FF00u;
    text->colour2 = 0xFF0000FFu;  // not used on this path
  }

  testing::GameFolder folder;
  test::TextSession game{true, folder.path()};
  TextElement* text = nullptr;
};

TEST_F(TrueTypeTextElement, UniTextsDrawTheirPictureScaledOnTheAnchorInTheTopColour) {
  text->setProperty("Uni", int64_t{1});
  // "\x01" followed by the low and then the high byte is a Unicode triple, the form the layout
  // tests read.
  text->setProperty("Text", "Hello \x01\x16\x04"s);
  const Bitmap frame = game.drawScreen(0xFF000000u);
  const TextureImage* picture = text->trueTypePicture();
  ASSERT_NE(picture, nullptr);
  // Scale 1.5 * 8 (the block font's "W") / the picture's height, centred on the box's centre (300, 320).
  const double s = 1.5 * 8 / picture->visibleHeight();
  const double width = std::round(picture->visibleWidth() * s);
  const double height = std::round(picture->visibleHeight() * s);
  const double left = 300 - picture->visibleWidth() * s / 2;
  const double top = 320 - picture->visibleHeight() * s / 2;
  const Box lit = litBox(frame, 0xFF000000u, false);
  ASSERT_FALSE(lit.empty()) << "the text is drawn";
  // One pixel of slack on each side allows for rounding and filtering at the picture's edges.
  EXPECT_GE(lit.left, std::floor(left) - 1);
  EXPECT_LE(lit.right, std::ceil(left + width) + 1);
  EXPECT_GE(lit.top, std::floor(top) - 1);
  EXPECT_LE(lit.bottom, std::ceil(top + height) + 1);
  // At least half the scaled width must be lit, so a clipped piece of the picture fails.
  EXPECT_GT(lit.right - lit.left, width / 2) << "the whole line is drawn, not a part";
  for (int y = lit.top; y <= lit.bottom; ++y) {
    for (int x = lit.left; x <= lit.right; ++x) {
      const uint32_t p = frame.at(x, y);
      EXPECT_EQ(colorRed(p), 0) << "the top colour only (green): " << x << "," << y;
      EXPECT_EQ(colorBlue(p), 0) << x << "," << y;
    }
  }
}

TEST_F(TrueTypeTextElement, ThePictureIsMadeAgainOnlyWhenTheTextChanges) {
  // With the focus the element takes the TrueType path here although Uni is not set, as the check
  // after the focus goes shows.
  game.root().setFocus(text);
  text->setProperty("Text", "Ab"s);
  game.drawScreen(0xFF000000u);
  game.drawScreen(0xFF000000u);
  // Two draws of the same text make one picture; the second reuses it.
  EXPECT_EQ(text->trueTypeRenderCount(), 1);
  text->colour1 = 0xFFFF0000u;
  text->setProperty("Scale", 2.0);
  game.drawScreen(0xFF000000u);
  EXPECT_EQ(text->trueTypeRenderCount(), 1) << "colour and scale are applied when drawing";
  text->setProperty("Text", "Abc"s);
  game.drawScreen(0xFF000000u);
  EXPECT_EQ(text->trueTypeRenderCount(), 2);
  // Typing into it and then losing the focus: the bitmap path draws again, the picture stays for later.
  game.root().setFocus(nullptr);
  // Without the focus the bitmap path draws, and the count is unchanged because the kept picture
  // is not made again.
  game.drawScreen(0xFF000000u);
  EXPECT_EQ(text->trueTypeRenderCount(), 2);
}

TEST_F(TrueTypeTextElement, OutsideUnicodeModeUniTextsUseTheBitmapFont) {
  // No glyph table takes the root out of Unicode mode, so Uni texts go through the block font.
  test::supplyUnicodeFont(game.root(), std::nullopt, nullptr, {});
  text->setProperty("Uni", int64_t{1});
  text->setProperty("Text", "AB"s);
  text->PosHor = TLUPosHor::phLeft;
  text->PosVert = TLUPosVert::pvTop;
  // On the bitmap path colour2 shows, so the pixel at the anchor must be green.
  text->colour2 = 0xFF00FF00u;
  const Bitmap frame = game.drawScreen(0xFF000000u);
  EXPECT_EQ(text->trueTypePicture(), nullptr);
  // With left and top alignment the block font's solid 'A' starts at the anchor (200, 300).
  EXPECT_EQ(frame.at(200, 300), 0xFF00FF00u) << "the block font's A";
}

TEST_F(TrueTypeTextElement, EmptyTextsAndTextsWithoutFontDrawNothing) {
  text->setProperty("Uni", int64_t{1});
  text->setProperty("Text", ""s);
  Bitmap frame = game.drawScreen(0xFF000000u);
  EXPECT_TRUE(litBox(frame, 0xFF000000u, false).empty());
  // An empty text makes no picture at all, as the renderer returns none for it.
  EXPECT_EQ(text->trueTypePicture(), nullptr);
  text->setProperty("Text", "Ab"s);
  // A font name the store lacks leaves the element nothing to measure or draw with.
  text->setProperty("Font", "Missing"s);
  frame = game.drawScreen(0xFF000000u);
  EXPECT_TRUE(litBox(frame, 0xFF000000u, false).empty());
}

}  // namespace
}  // namespace lu

// Text layout: line breaks at CR LF and backslash-n, word wrap at the box width, Unicode triples that must
// never break a line, line placement by the alignment, and the two measuring adapters (the Unicode glyph
// advances, and a real bitmap font made from the font tests' block font).
#include "elements/text_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "elements/text_chars.h"
#include "media/fonts/bitmap_font.h"
#include "test_font_records.h"

namespace lu {
namespace {

using namespace std::string_literals;

// Widths: 'i' 3, space 4, a Unicode triple 12, every other character 10. Height 20 when the text holds a
// character above the space, else 0.
class FakeMeasure : public TextMeasure {
 public:
  double textWidth(std::string_view text) const override {
    double w = 0;
    for (size_t pos = 0; pos < text.size();) {
      const TextChar c = readTextChar(text, pos);
      w += c.length > 1 ? 12 : c.code == 'i' ? 3 : c.code == ' ' ? 4 : 10;
      pos += c.length;
    }
    return w;
  }
  double textHeight(std::string_view text) const override {
    for (size_t pos = 0; pos < text.size();) {
      const TextChar c = readTextChar(text, pos);
      if (c.code > ' ') return 20;
      pos += c.length;
    }
    return 0;
  }
};

std::string display(std::string_view text, bool autoEnter = false, double sizeX = 100) {
  FakeMeasure measure;
  return makeDisplayText(text, TextBreakOptions{true, autoEnter, true, sizeX}, measure);
}

TEST(TextChars, ReadsBytesAndTriples) {
  const std::string text = "A\x01\x34\x12\x01\x7F"s;
  EXPECT_EQ(readTextChar(text, 0).code, 'A');
  EXPECT_EQ(readTextChar(text, 0).length, 1u);
  EXPECT_EQ(readTextChar(text, 1).code, 0x1234u);
  EXPECT_EQ(readTextChar(text, 1).length, 3u);
  EXPECT_EQ(readTextChar(text, 4).code, 0x7Fu) << "a triple cut short keeps what is there";
  EXPECT_EQ(readTextChar(text, 4).length, 2u);
}

TEST(TextDisplay, IsTheTextItselfWithoutEnEnterOrFont) {
  FakeMeasure measure;
  EXPECT_EQ(makeDisplayText("a\\nb", TextBreakOptions{false, true, true, 100}, measure), "a\\nb");
  EXPECT_EQ(makeDisplayText("a\\nb", TextBreakOptions{true, true, false, 100}, measure), "a\\nb");
}

struct BreakCase {
  std::string text;
  std::string expected;
};

class TextBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextBreaks, SplitAtCrLfOrBackslashN) { EXPECT_EQ(display(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TextBreaks,
    ::testing::Values(BreakCase{"ab\\ncd", "ab\0cd\0"s}, BreakCase{"ab\r\ncd", "ab\0cd\0"s},
                      BreakCase{"ab\rcd\n", "ab\rcd\n\0"s},  // a lone CR or LF is no break
                      BreakCase{"a\\n", "a\0\0"s}, BreakCase{"\\nx", "\0x\0"s}, BreakCase{"", ""},
                      BreakCase{"a\\\\nb", "a\\\0b\0"s},               // the second backslash starts the pair
                      BreakCase{"a\r\n\\nb", "a\0\0b\0"s},             // whichever comes first, repeatedly
                      BreakCase{"\x01\x0D\x0Ax", "\x01\x0D\x0Ax\0"s},  // U+0A0D holds CR LF bytes
                      BreakCase{"\x01\\n", "\x01\\n\0"s}));            // U+6E5C holds backslash-n

struct WrapCase {
  std::string text;
  double sizeX;
  std::string expected;
};

class TextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksBeforeTheWordThatWouldPassTheBox) {
  EXPECT_EQ(display(GetParam().text, true, GetParam().sizeX), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrap,
    ::testing::Values(WrapCase{"aaa bbb ccc", 45, "aaa\0bbb\0ccc"s},  // no separator after the last line
                      WrapCase{"aaa bbb ccc", 64, "aaa bbb\0ccc"s},   // 64 fits exactly
                      WrapCase{"aaa bbb ccc", 63, "aaa\0bbb\0ccc"s},
                      WrapCase{"aa\\nbb", 100, "aa bb"s},  // an explicit break becomes a space
                      WrapCase{"a verylongword b", 50, "a\0verylongword\0b"s},
                      WrapCase{"aa  bb", 100, "aa  bb"s},  // the empty word keeps its space
                      WrapCase{" aa", 100, "aa"s},         // a leading empty word vanishes
                      WrapCase{"ii ii ii", 10, "ii\0ii\0ii"s},
                      // A triple whose bytes are a space and a 0 stays inside its word.
                      WrapCase{"x\x01\x20\x00y zz"s, 40, "x\x01\x20\x00y\0zz"s}));

TEST(TextDisplayLines, SplitAtSeparatorsOutsideTriples) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(displayLines("a\0b\0"s), (V{"a", "b"}));
  EXPECT_EQ(displayLines("a\0b"s), (V{"a", "b"}));
  EXPECT_EQ(displayLines("a\0\0"s), (V{"a", ""}));
  EXPECT_EQ(displayLines(""), V{});
  const std::string triple = "x\x01\x41\x00"s;
  EXPECT_EQ(displayLines(triple), (V{triple}));
}

TEST(TextPlacement, AlignsTheBlockAndEachLine) {
  FakeMeasure measure;
  const std::string text = "aaa\0i\0bb\0"s;
  struct Case {
    TLUPosHor hor;
    TLUPosVert vert;
    double x[3];
    double y[3];
  } cases[] = {{TLUPosHor::phLeft, TLUPosVert::pvTop, {0, 0, 0}, {0, 25, 50}},
               {TLUPosHor::phCenter, TLUPosVert::pvCenter, {35, 48.5, 40}, {15, 40, 65}},
               {TLUPosHor::phRight, TLUPosVert::pvBottom, {70, 97, 80}, {30, 55, 80}}};
  for (const Case& c : cases) {
    const TextPlacement placement = placeTextLines(text, TextBox{100, 100, c.hor, c.vert, 5}, measure);
    ASSERT_EQ(placement.lines.size(), 3u);
    EXPECT_EQ(placement.lineHeight, 20);
    EXPECT_EQ(placement.totalHeight, 70);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(placement.lines[i].x, c.x[i]) << i;
      EXPECT_EQ(placement.lines[i].y, c.y[i]) << i;
    }
  }
  const TextPlacement placement = placeTextLines(text, TextBox{100, 100}, measure);
  EXPECT_EQ(placement.lines[1].text, "i");
  EXPECT_EQ(placement.lines[1].width, 3);
}

TEST(TextPlacement, AnEmptyLineMovesThePenOnlyByTheInterval) {
  FakeMeasure measure;
  const TextPlacement placement = placeTextLines("a\0\0b\0"s, TextBox{100, 100, {}, {}, 5}, measure);
  ASSERT_EQ(placement.lines.size(), 3u);
  EXPECT_EQ(placement.totalHeight, 70) << "but the alignment counts it as a full line";
  EXPECT_EQ(placement.lines[1].y, 25);
  EXPECT_EQ(placement.lines[2].y, 30);
  EXPECT_TRUE(placeTextLines("", TextBox{100, 100}, measure).lines.empty());
}

TEST(TextPlacement, ALastLineWithoutSeparatorCounts) {
  FakeMeasure measure;
  const TextPlacement placement =
      placeTextLines("caption", TextBox{100, 100, {}, TLUPosVert::pvBottom, 5}, measure);
  ASSERT_EQ(placement.lines.size(), 1u);
  EXPECT_EQ(placement.lines[0].y, 80);
}

TEST(TextLinearFilter, WhenScaledOrOffThePixelGrid) {
  EXPECT_FALSE(textNeedsLinearFilter(1, 10, 20));
  EXPECT_FALSE(textNeedsLinearFilter(1, -3, 0));
  EXPECT_TRUE(textNeedsLinearFilter(1, 10.5, 20));
  EXPECT_TRUE(textNeedsLinearFilter(1, 10, -0.25));
  EXPECT_TRUE(textNeedsLinearFilter(1.5, 10, 20));
}

TEST(UnicodeGlyphMeasure, SumsAdvancesOfDecodedCharactersTimesTheScale) {
  std::vector<GlyphMetrics> glyphs(0x200);
  glyphs['A'].advance = 8;
  glyphs[0x101].advance = 5;
  FakeMeasure heights;
  UnicodeGlyphMeasure measure(glyphs, 2, heights);
  EXPECT_EQ(measure.textWidth("A\x01\x01\x01"s), 26);
  EXPECT_EQ(measure.textWidth("A\x01\x34\x12"s), 16) << "codes beyond the table count 0";
  EXPECT_EQ(measure.textWidth("A\x01"s), 16) << "a cut triple is code 0";
  EXPECT_EQ(measure.textHeight("A"), 20);
}

TEST(BitmapFontMeasure, MeasuresWithTheFontAtItsScale) {
  BitmapFont font(nullptr);
  ASSERT_TRUE(font.loadFromRecord(testing::blockFontRecord(), "blocks", nullptr));
  BitmapFontMeasure measure(font);
  EXPECT_EQ(measure.textWidth("AB"), 14);  // glyph width 6 + correction 1, twice
  EXPECT_EQ(measure.textWidth(" "), 3);    // no glyph: 0.3 of the 10-pixel cell
  EXPECT_EQ(measure.textHeight("AB"), 10);
  EXPECT_EQ(measure.textHeight("CD"), 8);
  font.scale = 2;
  EXPECT_EQ(measure.textWidth("AB"), 28);
  // Wrapping with the real font: "AB AB" is 14 + 3 + 14 = 31 wide at scale 1.
  font.scale = 1;
  EXPECT_EQ(makeDisplayText("AB AB", TextBreakOptions{true, true, true, 30}, measure), "AB\0AB"s);
  EXPECT_EQ(makeDisplayText("AB AB", TextBreakOptions{true, true, true, 31}, measure), "AB AB"s);
}

}  // namespace
}  // namespace lu

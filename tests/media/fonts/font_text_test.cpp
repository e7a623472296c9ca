// Tests of the font text walk (inline colour tags, well-formed and malformed) and of measuring: advances,
// the space advance of characters without glyph, width correction, interleave, scale, heights.
#include <gtest/gtest.h>

#include <vector>

#include "media/fonts/bitmap_font.h"
#include "media/fonts/font_text_walk.h"
#include "test_font_records.h"

namespace lu {
namespace {

struct Drawn {
  char character;
  uint32_t top;
  uint32_t bottom;
  bool operator==(const Drawn&) const = default;
};

std::vector<Drawn> walk(std::string_view text, bool tags = true) {
  std::vector<Drawn> drawn;
  walkFontText(text, tags, TextColors{0x11111111u, 0x22222222u},
               [&](unsigned char c, const TextColors& colors) {
                 drawn.push_back({static_cast<char>(c), colors.top, colors.bottom});
               });
  return drawn;
}

std::string charactersOf(const std::vector<Drawn>& drawn) {
  std::string text;
  for (const Drawn& d : drawn) text.push_back(d.character);
  return text;
}

TEST(FontTags, TagsSetColoursAndAreNotDrawn) {
  constexpr uint32_t kTop = 0x11111111u;
  constexpr uint32_t kBottom = 0x22222222u;
  struct Case {
    const char* text;
    bool tags;
    const char* drawn;     // the characters drawn
    uint32_t top, bottom;  // colours of the first drawn character
  };
  const Case cases[] = {
      {"#$FF0000FFab", true, "ab", 0xFF0000FFu, kBottom},
      {"#$FF0000FFa", true, "#$FF0000FFa", kTop, kBottom},  // a tag needs two characters after it
      {"&$00FF00FFab", true, "ab", kTop, 0x00FF00FFu},
      {"0xAABBCCDDab", true, "ab", 0xAABBCCDDu, 0xAABBCCDDu},
      {"#$0000000a&$0000000bab", true, "ab", 0x0000000Au, 0x0000000Bu},
      {"#$00000001&$000000020x00000003ab", true, "ab", 3u, 3u},
      {"&$00000002#$00000001abc", true, "#$00000001abc", kTop, 2u},  // top after bottom is not a tag
      {"#$FFGG00FFab", true, "ab", kTop, kBottom},                   // unreadable value: skipped, kept
      {"#$FF00 0FFab", true, "ab", kTop, kBottom},
      {"0X00000003ab", true, "0X00000003ab", kTop, kBottom},   // the x is lower case only
      {"#$FF0000FFab", false, "#$FF0000FFab", kTop, kBottom},  // tags off
      {"x#$FF0000FFa", true, "x#$FF0000FFa", kTop, kBottom},   // too close to the end at its position
      {"", true, "", kTop, kBottom},
  };
  for (const Case& c : cases) {
    const std::vector<Drawn> drawn = walk(c.text, c.tags);
    EXPECT_EQ(charactersOf(drawn), c.drawn) << c.text;
    if (!drawn.empty()) {
      EXPECT_EQ(drawn.front().top, c.top) << c.text;
      EXPECT_EQ(drawn.front().bottom, c.bottom) << c.text;
    }
  }
}

TEST(FontTags, ColourChangesHoldForTheRestOfTheText) {
  const std::vector<Drawn> drawn = walk("ab#$000000FFcd0x0000FF00efgh");
  const std::vector<Drawn> expected = {{'a', 0x11111111u, 0x22222222u}, {'b', 0x11111111u, 0x22222222u},
                                       {'c', 0x000000FFu, 0x22222222u}, {'d', 0x000000FFu, 0x22222222u},
                                       {'e', 0x0000FF00u, 0x0000FF00u}, {'f', 0x0000FF00u, 0x0000FF00u},
                                       {'g', 0x0000FF00u, 0x0000FF00u}, {'h', 0x0000FF00u, 0x0000FF00u}};
  EXPECT_EQ(drawn, expected);
}

TEST(FontTags, TagsThatEatTheTextEndDrawNothingMore) {
  // The top tag is recognised, then the bottom tag runs to the last character: nothing is left to draw,
  // and nothing is read past the end.
  EXPECT_EQ(charactersOf(walk("#$00000001&$0000000")), "");
  EXPECT_EQ(charactersOf(walk("#$00000001&$00000002")), "");
  EXPECT_EQ(charactersOf(walk("#$00000001&$000000020x")), "");
}

TEST(FontTags, TagColourValues) {
  struct Case {
    const char* text;
    bool valid;
    uint32_t value;
  };
  const Case cases[] = {{"$FF0000FF", true, 0xFF0000FFu}, {"$ff0000ff", true, 0xFF0000FFu},
                        {"x12345678", true, 0x12345678u}, {"$1234567", false, 0},
                        {"$123456789", false, 0},         {"#12345678", false, 0},
                        {"$1234567G", false, 0},          {"$-1234567", false, 0}};
  for (const Case& c : cases) {
    uint32_t value = 0xDEADBEEFu;
    EXPECT_EQ(parseTagColor(c.text, value), c.valid) << c.text;
    EXPECT_EQ(value, c.valid ? c.value : 0xDEADBEEFu) << c.text;
  }
}

class FontMeasure : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(font_.loadFromRecord(testing::blockFontRecord(), "blocks", nullptr)); }
  BitmapFont font_{nullptr};
};

TEST_F(FontMeasure, WidthSumsAdvances) {
  constexpr double kGlyph = testing::kBlockGlyphWidth + testing::kBlockWidthCorrection;  // 7
  constexpr double kSpace = testing::kBlockCell * 0.3;                                   // 3
  struct Case {
    const char* text;
    double scale;
    double interleave;
    double spaceRatio;
    bool tags;
    double width;
  };
  const Case cases[] = {
      {"", 1.0, 0.0, 0.3, true, 0.0},
      {"A", 1.0, 0.0, 0.3, true, kGlyph},
      {"ABCD", 1.0, 0.0, 0.3, true, 4 * kGlyph},
      {" ", 1.0, 0.0, 0.3, true, kSpace},  // below the first character
      {"E", 1.0, 0.0, 0.3, true, kSpace},  // past the last glyph
      {"A A", 1.0, 0.0, 0.3, true, 2 * kGlyph + kSpace},
      {"A A", 2.0, 0.0, 0.3, true, 2 * (2 * kGlyph + kSpace)},
      {"A A", 1.0, 1.5, 0.3, true, 2 * kGlyph + kSpace + 3 * 1.5},
      {"A A", 0.5, 2.0, 0.5, true, 0.5 * (2 * kGlyph + 5.0 + 3 * 2.0)},
      {"#$FF0000FFAB", 1.0, 0.0, 0.3, true, 2 * kGlyph},  // tags are not measured
      {"#$FF0000FFAB", 1.0, 0.0, 0.3, false, 10 * kSpace + 2 * kGlyph},
  };
  for (const Case& c : cases) {
    font_.scale = c.scale;
    font_.interleave = c.interleave;
    font_.spaceRatio = c.spaceRatio;
    font_.tags = c.tags;
    EXPECT_DOUBLE_EQ(font_.TextWidth(c.text), c.width) << c.text << " scale " << c.scale;
  }
}

TEST_F(FontMeasure, HeightIsTheTallestGlyphPresent) {
  // Glyph k of the block font is 10 - k high in its table.
  struct Case {
    const char* text;
    double scale;
    double height;
  };
  const Case cases[] = {{"", 1.0, 0.0},      {"  ", 1.0, 0.0},   {"D", 1.0, 7.0},           {"DB", 1.0, 9.0},
                        {"ABCD", 1.0, 10.0}, {"C C", 2.0, 16.0}, {"#$FF0000FFDC", 1.0, 8.0}};
  for (const Case& c : cases) {
    font_.scale = c.scale;
    EXPECT_DOUBLE_EQ(font_.TextHeight(c.text), c.height) << c.text;
  }
}

TEST_F(FontMeasure, NegativeWidthCorrectionNarrowsEveryGlyph) {
  BitmapFont narrow(nullptr);
  ASSERT_TRUE(narrow.loadFromRecord(testing::blockFontRecord(-2), "narrow", nullptr));
  EXPECT_EQ(narrow.widthCorrection(), -2);
  EXPECT_DOUBLE_EQ(narrow.TextWidth("AB"), 2 * (testing::kBlockGlyphWidth - 2));
}

}  // namespace
}  // namespace lu

// Tests of font records: what lufont's rasterizer produces, parsing of the glyph description, and records
// too short or damaged to load.
#include "media/fonts/font_record.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/byte_reader.h"
#include "base/log.h"
#include "font_rasterizer.h"
#include "media/fonts/bitmap_font.h"
#include "test_font_records.h"

namespace lu {
namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A font record written byte by byte, not by buildFontRecord: the first character is the low byte of the
// first four, the width correction the signed 32-bit value at offset 4, the value at offset 8 is unused,
// the glyph count is at offset 12 and the glyph table follows; then the image record.
TEST(FontRecord, HandBuiltRecordPinsTheFieldOffsets) {
  const unsigned char bytes[] = {
      0x41,
      0x7F,
      0x12,
      0x00,  // first character 'A'; the upper bytes are ignored
      0xFD,
      0xFF,
      0xFF,
      0xFF,  // width correction -3
      0xAA,
      0xBB,
      0xCC,
      0xDD,  // not used
      0x02,
      0x00,
      0x00,
      0x00,  // two glyphs
      0x05,
      0x00,
      0x00,
      0x00,
      0x09,
      0x00,
      0x00,
      0x00,  // glyph 'A': 5 wide, 9 high
      0x07,
      0x00,
      0x00,
      0x00,
      0x0B,
      0x00,
      0x00,
      0x00,  // glyph 'B': 7 wide, 11 high
      // Image record: format 10 (8-bit alpha), patterns 4x2, visible 4x2, 2 patterns, texture 8x2, 1 texture.
      0x0A,  //
      0x04,
      0x00,
      0x00,
      0x00,
      0x02,
      0x00,
      0x00,
      0x00,  //
      0x04,
      0x00,
      0x00,
      0x00,
      0x02,
      0x00,
      0x00,
      0x00,  //
      0x02,
      0x00,
      0x00,
      0x00,  //
      0x08,
      0x00,
      0x00,
      0x00,
      0x02,
      0x00,
      0x00,
      0x00,  //
      0x01,
      0x00,
      0x00,
      0x00,  //
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0x00,
      0x00,
      0x00,
      0x00,  // texture rows
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0x00,
      0x00,
      0x00,
      0x00,
  };
  const std::string record(reinterpret_cast<const char*>(bytes), sizeof bytes);
  BitmapFont font(nullptr);
  ASSERT_TRUE(font.loadFromRecord(record, "hand-built", nullptr));
  EXPECT_EQ(font.firstCharacter(), 'A');
  EXPECT_EQ(font.widthCorrection(), -3);
  ASSERT_EQ(font.glyphCount(), 2);
  EXPECT_EQ(font.glyphs()[1], (GlyphSize{7, 11}));
  EXPECT_EQ(font.image()->patternCount(), 2);
  // Advances (5 - 3) + (7 - 3) = 6; the tallest glyph is 11.
  EXPECT_DOUBLE_EQ(font.TextWidth("AB"), 6.0);
  EXPECT_DOUBLE_EQ(font.TextHeight("AB"), 11.0);
}

TEST(FontRecord, RasterizedFontCoversWindows1251FromTheSpace) {
  if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu fonts are not installed";
  std::string error;
  std::optional<RasterizedFont> font = rasterizeFont(kDejaVuSans, 20, &error);
  ASSERT_TRUE(font.has_value()) << error;
  EXPECT_EQ(font->firstCharacter, 32);
  EXPECT_EQ(font->glyphCount, 224);

  std::optional<FontRecordHeader> header = parseFontRecordHeader(font->record, "dejavu");
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->firstCharacter, 32);
  EXPECT_EQ(header->widthCorrection, 0);
  ASSERT_EQ(header->glyphs.size(), 224u);
  EXPECT_EQ(header->imageOffset, kFontRecordFixedSize + 224 * 8);
  auto glyph = [&](unsigned char c) { return header->glyphs[static_cast<size_t>(c - 32)]; };
  EXPECT_GT(glyph(' ').width, 0);
  EXPECT_GT(glyph('W').width, glyph('i').width);
  EXPECT_GT(glyph(0xC6).width, glyph(0xE3).width);  // Cyrillic Ж wider than г
  for (const GlyphSize& size : header->glyphs) {
    EXPECT_EQ(size.height, font->cellHeight);
    EXPECT_LE(size.width, font->cellWidth);
  }

  // The image record behind the table: 8-8-8-8 pixels, patterns one pixel larger than the cell on each side.
  ByteReader image(std::string_view(font->record).substr(header->imageOffset));
  EXPECT_EQ(image.readUint8().value_or(0), 5);
  EXPECT_EQ(image.readInt32().value_or(0), font->cellWidth + 2);
  EXPECT_EQ(image.readInt32().value_or(0), font->cellHeight + 2);
  EXPECT_EQ(image.readInt32().value_or(0), font->cellWidth);
  EXPECT_EQ(image.readInt32().value_or(0), font->cellHeight);
  EXPECT_EQ(image.readInt32().value_or(0), 224);

  BitmapFont loaded(nullptr);
  ASSERT_TRUE(loaded.loadFromRecord(font->record, "dejavu", nullptr));
  EXPECT_TRUE(loaded.loaded());
  EXPECT_EQ(loaded.image()->visibleWidth(), font->cellWidth);
  EXPECT_EQ(loaded.image()->patternCount(), 224);
  EXPECT_TRUE(loaded.image()->mipmapping());
  EXPECT_EQ(loaded.image()->quality(), 2);
  EXPECT_EQ(loaded.image()->alphaLevel(), 2);
}

TEST(FontRecord, RasterizedGlyphsHaveInkOnlyWhereTheFontDoes) {
  if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu fonts are not installed";
  std::optional<RasterizedFont> font = rasterizeFont(kDejaVuSans, 16, nullptr);
  ASSERT_TRUE(font.has_value());
  BitmapFont loaded(nullptr);
  ASSERT_TRUE(loaded.loadFromRecord(font->record, "dejavu", nullptr));
  const TextureImage& image = *loaded.image();
  // Summed alpha inside the visible cell of character `c`.
  auto ink = [&](unsigned char c) {
    const int k = c - 32;
    const int slot = k % image.patternsPerTexture();
    const int x0 = (slot % image.patternsPerRow()) * image.patternWidth() + 1;
    const int y0 = (slot / image.patternsPerRow()) * image.patternHeight() + 1;
    uint64_t sum = 0;
    for (int y = 0; y < image.visibleHeight(); ++y) {
      for (int x = 0; x < image.visibleWidth(); ++x)
        sum += image.GetPixel(x0 + x, y0 + y, k / image.patternsPerTexture()) >> 24;
    }
    return sum;
  };
  EXPECT_EQ(ink(' '), 0u);
  EXPECT_GT(ink('.'), 0u);
  EXPECT_GT(ink('M'), ink('.'));
  EXPECT_GT(ink(0xC6), ink('-'));   // Ж
  EXPECT_GT(ink(0xA8), ink(0xC5));  // Ё has the dots Е lacks
  // The transparent border between patterns carries no ink.
  for (int x = 0; x < image.textureWidth(); ++x) EXPECT_EQ(image.GetPixel(x, 0, 0) >> 24, 0u) << x;
}

TEST(FontRecord, RasterizerRejectsBadInput) {
  const std::filesystem::path notAFont = std::filesystem::path(LU_SOURCE_DIR) / "CMakeLists.txt";
  struct Case {
    std::string file;
    int pixels;
    const char* message;
  };
  const Case cases[] = {
      {kDejaVuSans, 3, "pixel size"},
      {kDejaVuSans, 257, "pixel size"},
      {"/nonexistent/font.ttf", 16, "not a font"},
      {notAFont.string(), 16, "not a font"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(rasterizeFont(c.file, c.pixels, &error).has_value()) << c.file << " " << c.pixels;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(FontRecord, GlyphDescriptionRoundTrips) {
  struct Case {
    uint8_t first;
    int32_t correction;
    std::vector<GlyphSize> glyphs;
  };
  const Case cases[] = {
      {32, 0, {}},
      {0, -3, {{5, 7}}},
      {192, 2, {{1, 2}, {3, 4}, {0, 0}, {-1, 9}}},
  };
  for (const Case& c : cases) {
    FontRecordHeader header;
    header.firstCharacter = c.first;
    header.widthCorrection = c.correction;
    header.glyphs = c.glyphs;
    const std::string record = buildFontRecord(header, "IMAGE");
    std::optional<FontRecordHeader> parsed = parseFontRecordHeader(record, "t");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->firstCharacter, c.first);
    EXPECT_EQ(parsed->widthCorrection, c.correction);
    EXPECT_EQ(parsed->glyphs, c.glyphs);
    EXPECT_EQ(record.substr(parsed->imageOffset), "IMAGE");
  }
}

TEST(FontRecord, OnlyTheLowByteNamesTheFirstCharacter) {
  std::string record = testing::blockFontRecord();
  record[1] = 0x12;  // the upper bytes of the first-character value are ignored
  record[3] = 0x7F;
  std::optional<FontRecordHeader> parsed = parseFontRecordHeader(record, "t");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->firstCharacter, testing::kBlockFirst);
}

TEST(FontRecord, ShortOrDamagedRecordsFailToLoad) {
  const std::string good = testing::blockFontRecord();
  {
    BitmapFont font(nullptr);
    ASSERT_TRUE(font.loadFromRecord(good, "good", nullptr));
  }
  LogCapture log;
  // Every truncation fails: the image record's pixels run to the record's end.
  for (size_t length = 0; length < good.size(); ++length) {
    BitmapFont font(nullptr);
    EXPECT_FALSE(font.loadFromRecord(good.substr(0, length), "short", nullptr)) << length;
    EXPECT_FALSE(font.loaded());
    EXPECT_EQ(font.TextHeight("AB"), 0.0);  // an unloaded font has no glyphs
  }
  struct Case {
    const char* label;
    int32_t glyphCount;
    const char* message;
  };
  const Case cases[] = {{"negative count", -1, "glyph count -1"},
                        {"count past the record", 0x10000000, "does not fit"}};
  for (const Case& c : cases) {
    std::string bad = good;
    for (int b = 0; b < 4; ++b)
      bad[12 + static_cast<size_t>(b)] = static_cast<char>((c.glyphCount >> (8 * b)) & 0xFF);
    log.clear();
    BitmapFont font(nullptr);
    EXPECT_FALSE(font.loadFromRecord(bad, "bad", nullptr)) << c.label;
    EXPECT_TRUE(log.contains(c.message)) << c.label << ": " << log.text();
    EXPECT_TRUE(log.contains("\"bad\"")) << log.text();
  }
}

}  // namespace
}  // namespace lu

// The Unicode font's glyph table: glyph indexes, advances divided by 1.7, malformed files.
#include "runtime/unicode_glyphs.h"

#include "base/game_folders.h"
#include "base/log.h"
#include "temp_game_folder.h"

namespace {

using UnicodeGlyphsTest = TempGameFolder;

// The first line counts the glyph lines that follow. Each gives a hex code and an advance, the
// line's position becomes the glyph index, and the advance is divided by 1.7 and rounded. The last
// line is kept verbatim apart from its line break.
TEST(UnicodeGlyphTableTest, ReadsIndexesAdvancesAndTheGlyphLine) {
  std::optional<lu::UnicodeGlyphTable> table =
      lu::parseUnicodeGlyphTable("4\r\n41 17\r\n416 3\r\n20 434\r\nff 1\r\nABC glyphs \r\n", "t.fnt");
  ASSERT_TRUE(table.has_value());
  // The table runs up to the highest listed code, 0x416, so it has 0x417 entries.
  ASSERT_EQ(table->glyphs.size(), 0x417u);
  // 17 / 1.7 = 10; 3 / 1.7 = 1.76 -> 2; 434 / 1.7 = 255.29 -> 255; 1 / 1.7 = 0.59 -> 1.
  EXPECT_EQ(table->glyphs[0x41].index, 0);
  EXPECT_EQ(table->glyphs[0x41].advance, 10);
  EXPECT_EQ(table->glyphs[0x416].index, 1);
  EXPECT_EQ(table->glyphs[0x416].advance, 2);
  EXPECT_EQ(table->glyphs[0x20].index, 2);
  EXPECT_EQ(table->glyphs[0x20].advance, 255);
  EXPECT_EQ(table->glyphs[0xFF].index, 3);
  EXPECT_EQ(table->glyphs[0xFF].advance, 1);
  EXPECT_EQ(table->glyphs[0x42].advance, 0);  // not listed
  EXPECT_EQ(table->glyphLine, "ABC glyphs ");
}

// Code FFFF needs all 0x10000 entries, while a count of zero leaves the table empty but still
// reads the glyph line.
TEST(UnicodeGlyphTableTest, HighestCodeSizesTheTable) {
  std::optional<lu::UnicodeGlyphTable> table = lu::parseUnicodeGlyphTable("1\nFFFF 17\nx\n", "t.fnt");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->glyphs.size(), 0x10000u);
  EXPECT_EQ(table->glyphs[0xFFFF].advance, 10);
  table = lu::parseUnicodeGlyphTable("0\nline\n", "t.fnt");
  ASSERT_TRUE(table.has_value());
  EXPECT_TRUE(table->glyphs.empty());
  EXPECT_EQ(table->glyphLine, "line");
}

TEST(UnicodeGlyphTableTest, MalformedFilesStopLoadingWithALogLine) {
  const char* cases[] = {
      "1\n10000 17\nx\n",        // code above FFFF
      "1\n41 435\nx\n",          // 435 / 1.7 = 255.88 rounds to 256
      "1\n41 -17\nx\n",          // negative advance
      "1\nzz 17\nx\n",           // not hexadecimal
      "1\n41\nx\n",              // no advance
      "1\n41 ten\nx\n",          // advance not a number
      "abc\n",                   // count not a number
      "99999999999999999999\n",  // absurd count
      "65537\n",                 // more lines than glyph indexes
      "5\n41 17\n42 17\n",       // fewer glyph lines than counted
      "",                        // empty file
      "-1\n",                    // negative count
  };
  // Each malformed text yields no table and a log line naming the file. An advance that rounds
  // above 255 is rejected like any other bad value.
  for (const char* text : cases) {
    lu::LogCapture log;
    EXPECT_FALSE(lu::parseUnicodeGlyphTable(text, "bad.fnt").has_value()) << text;
    EXPECT_TRUE(log.contains("bad.fnt")) << text;
  }
}

// A missing glyph line is logged, yet the glyphs already read are kept and the glyph line is left
// empty.
TEST(UnicodeGlyphTableTest, AMissingGlyphLineIsReportedButTheTableKept) {
  lu::LogCapture log;
  std::optional<lu::UnicodeGlyphTable> table = lu::parseUnicodeGlyphTable("1\n41 17\n", "short.fnt");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->glyphs[0x41].advance, 10);
  EXPECT_EQ(table->glyphLine, "");
  EXPECT_TRUE(log.contains("short.fnt"));
}

// Without the font file there is no table. Once Unicode/Unicode.FNT is written, the same folders
// load it.
TEST_F(UnicodeGlyphsTest, LoadsFromTheGameFolder) {
  const lu::GameFolders folders = lu::GameFolders::portable(game_);
  EXPECT_FALSE(lu::loadUnicodeGlyphTable(folders).has_value());
  write("Unicode/Unicode.FNT", "1\r\n41 17\r\nA\r\n");
  std::optional<lu::UnicodeGlyphTable> table = lu::loadUnicodeGlyphTable(folders);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->glyphs[0x41].advance, 10);
  EXPECT_EQ(table->glyphLine, "A");
}

}  // namespace

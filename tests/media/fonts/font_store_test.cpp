// Tests of the font store: loading every font record of an archive, skipping damaged ones, naming fonts by
// their keys, and finding them without regard to letter case.
#include "media/fonts/font_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/log.h"
#include "media/archive/archive_writer.h"
#include "media/archive/resource_archive.h"
#include "test_font_records.h"

namespace lu {
namespace {

// Each test writes its archive to a scratch file named after the test, so no two tests share a
// file. TearDown removes it.
class FontStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ =
        std::filesystem::path(LU_BINARY_DIR) / "test_scratch" /
        (std::string("fonts_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pak");
    std::filesystem::create_directories(path_.parent_path());
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // Writes the archive and returns it with only its file name and read-only mode set. loadAllFonts
  // opens it itself. A failed write is reported, but the test carries on.
  ResourceArchive write(const ArchiveWriter& writer) {
    EXPECT_TRUE(writer.writeFile(path_));
    ResourceArchive archive;
    archive.setFileName(path_.string());
    archive.setOpenMode(ResourceArchive::OpenMode::opReadOnly);
    return archive;
  }

  std::filesystem::path path_;
  // No device and no canvas: fonts load and measure, but cannot draw.
  FontStore store_{nullptr, nullptr};
};

// Only records of kind kArchiveKindFont load, so the record of kind 0 is passed over and the count
// is 2. Fonts keep archive order and take their keys as names. A correction of 3 proves the second
// font came from its own record.
TEST_F(FontStoreTest, LoadsEveryFontRecordUnderItsKey) {
  ArchiveWriter writer;
  writer.addRecord("Picture.png", 0, "not a font");
  writer.addRecord("Arial", kArchiveKindFont, testing::blockFontRecord());
  writer.addRecord("\xC7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA", kArchiveKindFont,
                   testing::blockFontRecord(3));  // "Заголовок"
  ResourceArchive archive = write(writer);
  EXPECT_EQ(store_.loadAllFonts(archive), 2);  // opens the archive itself
  ASSERT_EQ(store_.count(), 2);
  EXPECT_EQ(store_.at(0)->name, "Arial");
  EXPECT_EQ(store_.at(1)->name, "\xC7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA");
  EXPECT_EQ(store_.at(1)->widthCorrection(), 3);
  EXPECT_EQ(store_.at(0)->owner(), &store_);
}

// Matching ignores letter case for the Latin and the Cyrillic keys alike. It does not trim, so a
// trailing space or an empty name finds nothing.
TEST_F(FontStoreTest, FindFontIgnoresLetterCase) {
  ArchiveWriter writer;
  writer.addRecord("Arial", kArchiveKindFont, testing::blockFontRecord());
  writer.addRecord("\xC7\xE0\xE3", kArchiveKindFont, testing::blockFontRecord());  // "Заг"
  ResourceArchive archive = write(writer);
  ASSERT_EQ(store_.loadAllFonts(archive), 2);
  struct Case {
    const char* name;
    int index;  // -1: not found
  };
  const Case cases[] = {{"Arial", 0},        {"ARIAL", 0},   {"arial", 0}, {"\xE7\xE0\xE3", 1},
                        {"\xC7\xC0\xC3", 1}, {"Arial ", -1}, {"", -1},     {"Font00", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(store_.FindFont(c.name), c.index < 0 ? nullptr : store_.at(c.index)) << c.name;
  }
}

// Both records go in raw, with zlib-compressed bytes and their unpacked size. The keys differ only
// in case. Both load, FindFont returns the first (correction 1), and the second is reachable only
// by index.
TEST_F(FontStoreTest, FontsSharingAKeyBothLoadAndTheFirstIsFound) {
  ArchiveWriter real;
  for (int correction : {1, 2}) {
    const std::string record = testing::blockFontRecord(correction);
    ArchiveWriter::Record raw;
    raw.name = correction == 1 ? "Same" : "SAME";
    raw.kind = kArchiveKindFont;
    raw.unpackedSize = static_cast<uint32_t>(record.size());
    raw.stored = zlibCompress(record);
    real.addRawRecord(raw);
  }
  ResourceArchive archive = write(real);
  ASSERT_EQ(store_.loadAllFonts(archive), 2);
  EXPECT_EQ(store_.FindFont("same")->widthCorrection(), 1);
  EXPECT_EQ(store_.at(1)->widthCorrection(), 2);
}

// The half-length record fails to load. The store skips it, still loads the record after it, and
// logs the quoted key.
TEST_F(FontStoreTest, DamagedFontRecordIsSkippedAndLaterFontsStillLoad) {
  const std::string good = testing::blockFontRecord();
  ArchiveWriter writer;
  writer.addRecord("First", kArchiveKindFont, good);
  writer.addRecord("Short", kArchiveKindFont, good.substr(0, good.size() / 2));
  writer.addRecord("Last", kArchiveKindFont, good);
  ResourceArchive archive = write(writer);
  LogCapture log;
  EXPECT_EQ(store_.loadAllFonts(archive), 2);
  ASSERT_EQ(store_.count(), 2);
  EXPECT_EQ(store_.at(0)->name, "First");
  EXPECT_EQ(store_.at(1)->name, "Last");
  EXPECT_EQ(store_.FindFont("Short"), nullptr);
  EXPECT_TRUE(log.contains("\"Short\"")) << log.text();
}

// A file that does not exist loads nothing and leaves the store empty.
TEST_F(FontStoreTest, MissingArchiveLoadsNothing) {
  ResourceArchive archive;
  archive.setFileName((path_.parent_path() / "no_such_archive.pak").string());
  archive.setOpenMode(ResourceArchive::OpenMode::opReadOnly);
  LogCapture log;
  EXPECT_EQ(store_.loadAllFonts(archive), 0);
  EXPECT_EQ(store_.count(), 0);
  EXPECT_EQ(store_.FindFont("Arial"), nullptr);
}

// The store has no canvas. Drawing twice must log the canvas message just once, and a font with no
// owner logs its own message.
TEST_F(FontStoreTest, DrawingWithoutCanvasLogsOnceAndDrawsNothing) {
  ArchiveWriter writer;
  writer.addRecord("Arial", kArchiveKindFont, testing::blockFontRecord());
  ResourceArchive archive = write(writer);
  ASSERT_EQ(store_.loadAllFonts(archive), 1);
  LogCapture log;
  store_.at(0)->TextOut("AB", 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 1284);
  store_.at(0)->TextOut("AB", 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 1284);
  // Equal first and last positions mean the message occurs at most once. The next check proves
  // that it occurs at all.
  EXPECT_EQ(log.text().find("BitmapFont: Unassigned Owner.Canvas property."),
            log.text().rfind("BitmapFont: Unassigned Owner.Canvas property."));
  EXPECT_TRUE(log.contains("BitmapFont: Unassigned Owner.Canvas property.")) << log.text();

  BitmapFont orphan(nullptr);
  ASSERT_TRUE(orphan.loadFromRecord(testing::blockFontRecord(), "orphan", nullptr));
  log.clear();
  orphan.TextOut("AB", 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 1284);
  EXPECT_TRUE(log.contains("BitmapFont: Unassigned Owner property.")) << log.text();
}

}  // namespace
}  // namespace lu

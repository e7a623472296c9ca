// Tests of the lufont commands: adding rendered fonts to an archive (new or existing, replacing a key),
// the preview picture, and the errors that exit 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/log.h"
#include "lufont_commands.h"
#include "media/archive/archive_writer.h"
#include "media/archive/resource_archive.h"
#include "media/fonts/font_store.h"
#include "media/render/gl/create_device.h"

namespace lu {
namespace {

// Absolute paths to system DejaVu fonts; SetUp skips every test in the fixture when either file is
// absent, so machines without them skip rather than fail.
const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Fixture that gives each test an empty scratch folder of its own under the build directory and
// runs the tool with its error output captured.
class FontTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kSans) || !std::filesystem::exists(kSansBold))
      GTEST_SKIP() << "no DejaVu fonts";
    // The folder is named after the running test, so tests never share files; remove_all first
    // clears anything left by an earlier run.
    folder_ = std::filesystem::path(LU_BINARY_DIR) / "test_scratch" /
              (std::string("lufont_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(folder_, ec);
  }
  // Runs the tool, discarding normal output. err_ is emptied before each call, so after a call it
  // holds only that call's messages; the exit code is returned.
  int run(const std::vector<std::string>& args) {
    std::ostringstream out;
    err_.str("");
    return runLufont(args, out, err_);
  }

  std::filesystem::path folder_;
  std::ostringstream err_;
};

// The third run uses "SANS16", which differs from "Sans16" only in case, with size 18. The count
// stays 3, so keys match without regard to case, and the record keeps index 1 but takes the new
// spelling. The non-font record at index 0 survives with its bytes, and loadAllFonts counts only
// the two font records.
TEST_F(FontTool, AddsFontsToANewOrExistingArchive) {
  const std::string pak = (folder_ / "fonts.pak").string();
  ArchiveWriter existing;
  existing.addRecord("picture.png", 0, "pixels");
  ASSERT_TRUE(existing.writeFile(pak));

  ASSERT_EQ(run({pak, "Sans16", kSans, "16"}), 0) << err_.str();
  ASSERT_EQ(run({pak, "SansBold24", kSansBold, "24"}), 0) << err_.str();
  ASSERT_EQ(run({pak, "SANS16", kSans, "18"}), 0) << err_.str();  // same key: replaced in place

  ResourceArchive archive;
  ASSERT_TRUE(archive.openReadOnly(pak));
  ASSERT_EQ(archive.count(), 3);
  EXPECT_EQ(archive.read("picture.png").value_or(""), "pixels");
  EXPECT_EQ(archive.kind(0), 0);
  EXPECT_EQ(archive.kind(1), kArchiveKindFont);
  EXPECT_EQ(archive.name(1), "SANS16");
  EXPECT_EQ(archive.kind(2), kArchiveKindFont);

  FontStore store(nullptr, nullptr);
  EXPECT_EQ(store.loadAllFonts(archive), 2);
  BitmapFont* sans = store.FindFont("sans16");
  BitmapFont* bold = store.FindFont("sansbold24");
  ASSERT_NE(sans, nullptr);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(sans->glyphCount(), 224);
  // Bold at 24 pixels is measured against the replaced Sans at 18 pixels, so both its height and
  // its width come out larger.
  EXPECT_GT(bold->TextHeight("Hg"), sans->TextHeight("Hg"));
  EXPECT_GT(bold->TextWidth("Hello"), sans->TextWidth("Hello"));
}

TEST_F(FontTool, ErrorsExitWithOneAndAMessage) {
  const std::string pak = (folder_ / "fonts.pak").string();
  // A four-byte file that is not an archive, used for the "cannot be read" case.
  std::ofstream(folder_ / "junk.pak") << "junk";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case pairs arguments with a substring the error output must contain. A missing size gives
  // usage, and so does no argument at all. The parent folder "no" does not exist, so the write
  // fails. The preview case only checks the "lufont:" prefix.
  const Case cases[] = {
      {{}, "usage"},
      {{pak, "K", kSans}, "usage"},
      {{pak, "K", kSans, "big"}, "must be a number"},
      {{pak, "K", kSans, "2"}, "pixel size"},
      {{pak, "K", "/nonexistent.ttf", "16"}, "not a font"},
      {{(folder_ / "junk.pak").string(), "K", kSans, "16"}, "cannot be read"},
      {{(folder_ / "no" / "fonts.pak").string(), "K", kSans, "16"}, "cannot write"},
      {{"--preview", (folder_ / "p.png").string(), (folder_ / "missing.pak").string(), "K", "text"},
       "lufont:"},
  };
  LogCapture log;
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 1) << c.message;
    EXPECT_NE(err_.str().find(c.message), std::string::npos)
        << "wanted \"" << c.message << "\", got " << err_.str();
  }
}

TEST_F(FontTool, PreviewDrawsTheTextOnGrey) {
  // Preview rendering needs a headless device; without one the test is skipped.
  if (!createHeadlessDevice()) GTEST_SKIP() << "no headless device";
  const std::string pak = (folder_ / "fonts.pak").string();
  const std::string png = (folder_ / "preview.png").string();
  ASSERT_EQ(run({pak, "Sans20", kSans, "20"}), 0) << err_.str();
  // The key is looked up in lower case and the text includes Cyrillic letters; a file over 1000
  // bytes is taken as a sign that a picture was written.
  ASSERT_EQ(run({"--preview", png, pak, "sans20", "Hello, Привет"}), 0) << err_.str();
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  // An unknown key exits 1 with a message naming the key in quotes.
  EXPECT_EQ(run({"--preview", png, pak, "Serif", "x"}), 1);
  EXPECT_NE(err_.str().find("no font \"Serif\""), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace lu

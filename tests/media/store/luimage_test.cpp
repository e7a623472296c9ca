// The luimage tool, run as a program: it reports what the player makes of a picture (size, frames), writes
// the decoded result as PNG, and exits 1 with the reason when the picture cannot be loaded.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "game_folder.h"
#include "media/archive/archive_writer.h"
#include "media/store/picture_files.h"
#include "media/store/png_decoder.h"
#include "picture_writers.h"

namespace lu {
namespace {

// exitCode stays -1 when the pipe cannot be opened or the tool did not exit normally.
struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

// The shell first changes into `folder`, so relative names in `arguments` resolve inside the game
// folder; `arguments` is pasted into the command as it is, so callers quote names themselves, as
// the tests do with single quotes.
RunResult runLuimage(const std::filesystem::path& folder, const std::string& arguments) {
  const std::string command =
      "cd '" + folder.string() + "' && '" LU_BINARY_DIR "/tools/luimage/luimage' " + arguments + " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
  const int status = pclose(pipe);
  // WEXITSTATUS is only meaningful after WIFEXITED; a tool killed by a signal reports -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(MediaLuimageTool, ReportsFramesAndWritesTheDecodedPicture) {
  testing::GameFolder folder;
  std::vector<uint8_t> mask(40 * 16);
  // Values i % 251 make neighbouring mask pixels differ, so a wrong pixel position shows in the
  // comparisons below.
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i % 251);
  folder.write("Items/Coin.bmp", testing::writeGreyBmp(40, 16, mask));
  folder.write("Items/coin.an", "5\n2\n");

  // The name differs from Items/Coin.bmp in letter case and separator; the layout follows from
  // coin.an's 5 columns and 2 rows: frame 40/5 by 16/2 = 8x8, texture 8 + 2 = 10 on each side.
  RunResult run = runLuimage(folder.path(), "'*items\\COIN.BMP' --out shown.png");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* line : {"width: 40", "height: 16", "columns: 5", "rows: 2", "frames: 10",
                           "frame size: 8x8", "texture size: 10x10"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << " in\n" << run.output;
  }
  auto written = readWholeFile(folder.path() / "shown.png");
  ASSERT_TRUE(written);
  DecodeResult shown = decodePng(*written);
  ASSERT_TRUE(shown.ok()) << shown.error;
  ASSERT_EQ(shown.bitmap.width, 40);
  // A lone bitmap is opaque; with the "*" option its alpha shows as grey: white.
  EXPECT_EQ(shown.bitmap.at(7, 3), makeColor(255, 255, 255));

  run = runLuimage(folder.path(), "items/coin.bmp --out plain.png");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  DecodeResult plain = decodePng(*readWholeFile(folder.path() / "plain.png"));
  ASSERT_TRUE(plain.ok());
  // Without "*" the bitmap's own grey shows: pixel (7, 3) is mask index 3 * 40 + 7.
  const uint8_t m = mask[3 * 40 + 7];
  EXPECT_EQ(plain.bitmap.at(7, 3), makeColor(m, m, m));
}

TEST(MediaLuimageTool, LoadsFromTheArchiveAndFailsWithAReason) {
  testing::GameFolder folder;
  ArchiveWriter writer;
  writer.addRecord("LOGO.PNG", 1, testing::writePngRgba(testing::makeTestPicture(12, 6, true)));
  // Only the PNG signature followed by junk, so the failure reason comes from the decoder, not
  // from a missing record.
  writer.addRecord("broken.png", 1, "\x89PNG\r\n\x1a\n...");
  ASSERT_TRUE(writer.writeFile(folder.path() / "fonts.pak"));

  RunResult run = runLuimage(folder.path(), "logo.png --archive fonts.pak");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("from the archive"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("width: 12"), std::string::npos) << run.output;

  struct Case {
    const char* arguments;
    const char* reason;
  };
  // Each case exits 1 and names a different cause: no file on disk, an undecodable archive record,
  // an archive file that does not exist.
  const Case failures[] = {{"missing.png", "not found"},
                           {"broken.png --archive fonts.pak", "damaged PNG"},
                           {"logo.png --archive nothing.pak", "cannot open the archive"}};
  for (const Case& c : failures) {
    run = runLuimage(folder.path(), c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.arguments;
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace lu

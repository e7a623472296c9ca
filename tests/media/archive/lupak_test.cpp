// Tests of the lupak commands: a create, list, extract round trip and the errors that must exit 1.
#include <gtest/gtest.h>

#include <sstream>

#include "archive_test_files.h"
#include "base/log.h"
#include "lupak_commands.h"
#include "media/archive/resource_archive.h"

namespace lu {
namespace {

using testing::ScratchFolder;

// One run's exit code and everything written to its two streams.
struct RunResult {
  int code;
  std::string out;
  std::string err;
};

// Runs the command in-process with string streams, so each test sees exactly what that one command
// printed.
RunResult run(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  LogCapture log;  // the archive's own warnings for damaged input
  const int code = runLupak(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(ArchiveLupak, CreateListExtractRoundTrip) {
  ScratchFolder folder;
  const std::string picture(10000, '\x7F');
  std::string binary;
  // 37 is odd, so i * 37 modulo 256 passes every byte value once in each run of 256, giving all
  // 256 values 16 times.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>(i * 37));
  testing::writeFile(folder / "pic.bmp", picture);
  testing::writeFile(folder / "font.bin", binary);
  const std::string pak = (folder / "out.pak").string();
  const std::string pic = (folder / "pic.bmp").string();
  const std::string font = (folder / "font.bin").string();

  // Options apply to the files after them: pic.bmp keeps kind 0, and only font.bin gets kind 3 at
  // level 1.
  RunResult created = run({"create", pak, pic, "--kind", "3", "--level", "1", font});
  ASSERT_EQ(created.code, 0) << created.err;

  ResourceArchive archive;
  ASSERT_TRUE(archive.openReadOnly(pak));
  ASSERT_EQ(archive.count(), 2);
  // The record name is the path exactly as given on the command line.
  EXPECT_EQ(archive.name(0), pic);
  EXPECT_EQ(archive.kind(0), 0);
  EXPECT_EQ(archive.kind(1), 3);
  EXPECT_EQ(archive.read(pic).value_or(""), picture);
  EXPECT_LT(archive.entries()[0].storedSize, picture.size());  // compressed
  EXPECT_GT(archive.entries()[0].timeStamp, 40000.0);          // a date after 2009

  RunResult listed = run({"list", pak});
  ASSERT_EQ(listed.code, 0) << listed.err;
  std::istringstream lines(listed.out);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  ASSERT_EQ(rows.size(), 2u);
  // Each list row is index, kind, unpacked size, stored size and name, separated by tabs.
  EXPECT_EQ(rows[0], "0\t0\t10000\t" + std::to_string(archive.entries()[0].storedSize) + "\t" + pic);
  EXPECT_EQ(rows[1], "1\t3\t4096\t" + std::to_string(archive.entries()[1].storedSize) + "\t" + font);

  const std::string extracted = (folder / "copy.bin").string();
  RunResult extract = run({"extract", pak, font, extracted});
  ASSERT_EQ(extract.code, 0) << extract.err;
  EXPECT_EQ(testing::readFile(extracted), binary);
}

TEST(ArchiveLupak, ExtractWithoutOutputWritesTheLastNameComponentHere) {
  ScratchFolder folder;
  testing::writeFile(folder / "in.txt", "hello");
  const std::string pak = (folder / "a.pak").string();
  ASSERT_EQ(run({"create", pak, (folder / "in.txt").string()}).code, 0);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::create_directories(folder / "here");
  std::filesystem::current_path(folder / "here");
  // The name is found despite its different case, and the output takes the last component of the
  // name as typed, so the file is "IN.TXT" in the current folder.
  RunResult extract = run({"extract", pak, (folder / "IN.TXT").string()});
  // The working folder is restored before any assertion can leave the test early.
  std::filesystem::current_path(previous);
  ASSERT_EQ(extract.code, 0) << extract.err;
  EXPECT_EQ(testing::readFile(folder / "here" / "IN.TXT"), "hello");
}

TEST(ArchiveLupak, ErrorsExitWithOneAndAMessage) {
  ScratchFolder folder;
  testing::writeFile(folder / "in.txt", "hello");
  // Eight bytes, shorter than the 12-byte header, so list cannot open it.
  testing::writeFile(folder / "junk.pak", "QZRC\xFF\xFF\xFF\xFF");
  const std::string pak = (folder / "a.pak").string();
  ASSERT_EQ(run({"create", pak, (folder / "in.txt").string()}).code, 0);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // "create" with only an archive gives usage, but with options and no file it reports "no files".
  const Case cases[] = {
      {{}, "usage"},
      {{"frobnicate"}, "unknown command"},
      {{"create", pak}, "usage"},
      {{"create", (folder / "b.pak").string(), (folder / "missing").string()}, "cannot read"},
      {{"create", (folder / "b.pak").string(), "--kind", "x", (folder / "in.txt").string()}, "--kind needs"},
      {{"create", (folder / "b.pak").string(), "--level", "12", (folder / "in.txt").string()},
       "--level needs"},
      {{"create", (folder / "b.pak").string(), "--kind", "3"}, "no files"},
      {{"create", (folder / "nofolder" / "b.pak").string(), (folder / "in.txt").string()}, "cannot write"},
      {{"list", (folder / "missing.pak").string()}, "cannot open"},
      {{"list", (folder / "junk.pak").string()}, "cannot open"},
      {{"list"}, "usage"},
      {{"extract", pak, "nothing"}, "no record"},
      {{"extract", pak}, "usage"},
  };
  for (const Case& c : cases) {
    RunResult result = run(c.args);
    // Every failure exits with 1 and writes its message to the error stream, not to the output.
    EXPECT_EQ(result.code, 1) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos)
        << "wanted \"" << c.message << "\", got " << result.err;
  }
}

TEST(ArchiveLupak, ExtractOfADamagedRecordFails) {
  ScratchFolder folder;
  testing::writeFile(folder / "in.txt", std::string(300, 'q'));
  const std::string pak = (folder / "a.pak").string();
  const std::string name = (folder / "in.txt").string();
  ASSERT_EQ(run({"create", pak, name}).code, 0);
  std::string bytes = testing::readFile(pak);
  // The 12 header bytes plus the 44-byte record header reach the only record's zlib stream, and
  // XOR 0x55 changes the stream's byte at offset 5. Extract must then report the record damaged
  // and exit 1.
  bytes[12 + 44 + 5] = static_cast<char>(bytes[12 + 44 + 5] ^ 0x55);  // inside the zlib stream
  testing::writeFile(pak, bytes);
  RunResult extract = run({"extract", pak, name, (folder / "out.txt").string()});
  EXPECT_EQ(extract.code, 1);
  EXPECT_NE(extract.err.find("damaged"), std::string::npos) << extract.err;
}

}  // namespace
}  // namespace lu

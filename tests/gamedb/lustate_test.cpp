// End-to-end runs of the lustate tool: saved-state files written with the project's own writer go in, JSON,
// messages and exit statuses come out; the sample game gives the class and Id of each key.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gamedb/elements.h"
#include "gamedb/luf_json.h"
#include "gamedb/property_state_access.h"
#include "gamedb/saved_state_walk.h"
#include "sample_game.h"

namespace lu {
namespace {

namespace fs = std::filesystem;

// The result of one tool run: stdout, stderr and the exit status. The status stays -1 when the
// process did not exit normally, for example when a signal ended it.
struct ToolRun {
  std::string out, err;
  int status = -1;
  LufJson json() const { return LufJson::parse(out); }
};

// Each test gets a temporary folder with the sample game written in as sample.luf. TearDown
// removes the folder and every file a test wrote there.
class LustateTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart. Tests inside one process run one after
    // another, and TearDown deletes the folder before the next SetUp creates it again.
    folder_ = fs::temp_directory_path() / ("lustate_e2e_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    game_ = write("sample.luf", testing::sampleGameBytes());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes in binary so the bytes reach the tool unchanged, and returns the full path for the
  // command line. A second write with the same name replaces the earlier file.
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  static std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }

  // Arguments are pasted into the shell command as given, with no quoting. stdout and stderr go to
  // the fixed files "out" and "err" in the folder. Each run overwrites them, so a ToolRun holds
  // only its own run's output.
  ToolRun run(const std::string& args) {
    const std::string command = std::string(LUSTATE_BINARY) + " " + args + " > " +
                                (folder_ / "out").string() + " 2> " + (folder_ / "err").string();
    ToolRun result;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. WIFEXITED and WEXITSTATUS take the code
    // from it, and a run that did not exit normally keeps -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile(folder_ / "out");
    result.err = readFile(folder_ / "err");
    return result;
  }

  fs::path folder_;
  std::string game_;
};

// Records covering every type, a Windows-1251 text, bytes with no character and a value JSON cannot carry.
std::string sampleRecords() {
  // Key 777 matches no element in the sample game. RAW's middle byte has no Windows-1251
  // character, so its value prints as {"hex"}. RY's -infinity cannot be a JSON number, so its
  // stored ten bytes are printed as hex, twenty digits.
  SavedStateWriter w;
  w.append(5, "X", StateValue::integer(-3));
  w.append(5, "TAG", StateValue::text("\xCF\xF0\xE8\xE2\xE5\xF2"));  // "Привет" in Windows-1251
  w.append(2, "RX", StateValue::extended(10.5));
  w.append(777, "V", StateValue::word(65535));
  w.append(5, "TARGET", StateValue::elementKey(2));
  w.append(5, "RAW", StateValue::text(std::string("a\x98z", 3)));
  w.append(2, "RY", StateValue::extended(-std::numeric_limits<double>::infinity()));
  return w.take();
}

TEST_F(LustateTool, PrintsEveryRecord) {
  const std::string state = write("a.sav", sampleRecords());
  const ToolRun plain = run(state);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  const LufJson expected = LufJson::parse(R"([
    {"key": 5, "name": "X", "type": "I", "value": -3},
    {"key": 5, "name": "TAG", "type": "S", "value": "Привет"},
    {"key": 2, "name": "RX", "type": "E", "value": 10.5},
    {"key": 777, "name": "V", "type": "W", "value": 65535},
    {"key": 5, "name": "TARGET", "type": "O", "value": 2},
    {"key": 5, "name": "RAW", "type": "S", "value": {"hex": "61987a"}},
    {"key": 2, "name": "RY", "type": "E", "value": {"hex": "0000000000000080ffff"}}
  ])");
  EXPECT_EQ(plain.json(), expected);

  // With --game, each record gains the class and Id of the element holding its key. Both fields
  // are null where no element has that key, and the value is printed as before.
  const ToolRun withGame = run(state + " --game " + game_);
  ASSERT_EQ(withGame.status, 0) << withGame.err;
  const LufJson records = withGame.json();
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0]["class"], "TLUScreen");
  EXPECT_EQ(records[0]["id"], "Menu");
  EXPECT_EQ(records[2]["class"], "TLUImage");
  EXPECT_EQ(records[2]["id"], "Backdrop");
  EXPECT_TRUE(records[3]["class"].is_null()) << "no element has key 777";
  EXPECT_TRUE(records[3]["id"].is_null());
  EXPECT_EQ(records[3]["value"], 65535);
}

// The state is saved from the freshly loaded sample, so every key should exist in the tree. The
// record count is checked against the project's own reader, and each printed class and id must
// match the element found by that key.
TEST_F(LustateTool, AStateOfTheGameNamesAnElementForEveryRecord) {
  TLUDB root;
  ASSERT_TRUE(loadGameFile(game_, root));
  PropertyStateAccess access;
  const std::string bytes = saveElementState(root, access);
  const ToolRun result = run(write("game.sav", bytes) + " --game " + game_);
  ASSERT_EQ(result.status, 0) << result.err;
  const LufJson records = result.json();
  ASSERT_EQ(records.size(), readSavedState(bytes, "game").size());
  for (const LufJson& r : records) {
    const TLUElement* element = root.FindByKey(r["key"].get<int32_t>());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(r["class"], std::string(element->className()));
    EXPECT_EQ(r["id"], element->Id);
  }
}

TEST_F(LustateTool, ADamagedFileIsPrintedAsFarAsItReadsAndFails) {
  const std::string good = sampleRecords();
  // The eight appended bytes form a record whose name length reads as -5. The tool still prints
  // the seven whole records before it and exits with 1. The error gives the byte offset where the
  // bad record starts, which equals the size of the good part.
  const std::string state = write("cut.sav", good + std::string("\x05\x00\x00\x00\xFB\xFF\xFF\xFF", 8));
  const ToolRun result = run(state);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.json().size(), 7u);
  EXPECT_NE(result.err.find("lustate: saved state " + state + ": record at offset " +
                            std::to_string(good.size()) + ": name length -5 is negative"),
            std::string::npos)
      << result.err;
}

// Records are matched by key and name. Added and removed records carry their type and value, and a
// changed record carries both sides. X is identical in both files, so it is not listed. RX counts
// as changed even though the number is the same, because its type goes from E to I.
TEST_F(LustateTool, DiffByKeyAndName) {
  SavedStateWriter before;
  before.append(5, "X", StateValue::integer(1));
  before.append(5, "TAG", StateValue::text("old"));
  before.append(2, "RX", StateValue::extended(1.0));
  before.append(2, "GONE", StateValue::integer(7));
  SavedStateWriter after;
  after.append(5, "X", StateValue::integer(1));
  after.append(5, "TAG", StateValue::text("new"));
  after.append(2, "RX", StateValue::integer(1));  // same number, other type
  after.append(3, "NEW", StateValue::elementKey(5));
  after.append(5, "TAG", StateValue::text("newer"));  // the last record of a key and name counts
  const std::string a = write("before.sav", before.take());
  const std::string b = write("after.sav", after.take());

  const ToolRun result = run("diff " + a + " " + b + " --game " + game_);
  ASSERT_EQ(result.status, 0) << result.err;
  const LufJson expected = LufJson::parse(R"({
    "added": [{"key": 3, "class": "TLUImage", "id": "PlayButton", "name": "NEW", "type": "O", "value": 5}],
    "removed": [{"key": 2, "class": "TLUImage", "id": "Backdrop", "name": "GONE", "type": "I", "value": 7}],
    "changed": [
      {"key": 5, "class": "TLUScreen", "id": "Menu", "name": "TAG",
       "before": {"type": "S", "value": "old"}, "after": {"type": "S", "value": "newer"}},
      {"key": 2, "class": "TLUImage", "id": "Backdrop", "name": "RX",
       "before": {"type": "E", "value": 1.0}, "after": {"type": "I", "value": 1}}
    ]
  })");
  EXPECT_EQ(result.json(), expected);

  // Without --game, the diff output has three lists. A file compared with itself gives all three
  // empty.
  const ToolRun same = run("diff " + a + " " + a);
  ASSERT_EQ(same.status, 0);
  EXPECT_EQ(same.json(), LufJson::parse(R"({"added": [], "removed": [], "changed": []})"));

  // A damaged side still gives the difference of what could be read, and status 1.
  const std::string cut = write("cut.sav", readFile(b).substr(0, 30));
  const ToolRun damaged = run("diff " + a + " " + cut);
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.json()["removed"].size(), 3u);
  EXPECT_NE(damaged.err.find("record at offset 14"), std::string::npos) << damaged.err;
}

// An empty state file is not an error: it prints an empty array and exits with 0.
TEST_F(LustateTool, EmptyStateUsageErrorsAndMissingFiles) {
  const ToolRun empty = run(write("empty.sav", ""));
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.json(), LufJson::array());

  const std::string state = write("a.sav", sampleRecords());
  // Usage errors exit with 2, print usage on stderr and nothing on stdout. The cases are no
  // arguments, diff with one file, two files without diff, --game without a path, an unknown
  // option, and diff with three files.
  for (const std::string& args :
       {std::string(), std::string("diff ") + state, state + " " + state, state + " --game",
        state + " --bogus", std::string("diff ") + state + " " + state + " " + state}) {
    const ToolRun usage = run(args);
    EXPECT_EQ(usage.status, 2) << args;
    EXPECT_NE(usage.err.find("usage: lustate"), std::string::npos) << args;
    EXPECT_EQ(usage.out, "") << args;
  }

  const ToolRun missing = run((folder_ / "missing.sav").string());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
  EXPECT_EQ(missing.out, "");

  // A missing game file fails with status 1 before any record is printed, even though the state
  // file itself is readable.
  const ToolRun noGame = run(state + " --game " + (folder_ / "missing.luf").string());
  EXPECT_EQ(noGame.status, 1);
  EXPECT_EQ(noGame.out, "");
}

}  // namespace
}  // namespace lu

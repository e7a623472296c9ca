// End-to-end runs of the luscript tool: a script file in, variable lines, log lines and exit status out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gamedb/luf_json.h"

namespace {

// status stays -1 unless the tool exited normally.
struct ToolRun {
  std::string out, err;
  int status = -1;
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Writes the script to a temporary folder named by the process id and runs the tool through the
// shell, with extraArgs before the script path. Standard output and standard error go to files
// that are read back before the folder is removed.
ToolRun runTool(const std::string& script, const std::string& extraArgs = "") {
  const auto folder = std::filesystem::temp_directory_path() / ("luscript_e2e_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto scriptPath = folder / "script.txt";
  std::ofstream(scriptPath, std::ios::binary) << script;
  const std::string command = std::string(LUSCRIPT_BINARY) + " " + extraArgs + " " + scriptPath.string() +
                              " > " + (folder / "out").string() + " 2> " + (folder / "err").string();
  ToolRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(folder / "out");
  run.err = readFile(folder / "err");
  std::filesystem::remove_all(folder);
  return run;
}

// Each variable prints on a line as name, kind and value, separated by tabs, in list order.
// Backslashes, tabs and control bytes are escaped, but bytes above 127 pass unchanged. Floats
// print in their shortest round-trip form, and with no game loaded NIL and SELF both print ref 0.
TEST(ScriptLuscript, PrintsVariablesInListOrder) {
  const struct {
    const char* script;
    const char* out;
  } cases[] = {
      {"B := 2; A := 'x'; C := 1.5; D := TRUE; E := 1 = 2",
       "B\tint\t2\nA\tstring\tx\nC\tfloat\t1.5\nD\tbool\ttrue\nE\tbool\tfalse\n"},
      {"T := 'a\\b'", "T\tstring\ta\\\\b\n"},
      {"S := 'tab\there'", "S\tstring\ttab\\there\n"},
      {"F := 0.1 + 0.2; G := 1 / 3", "F\tfloat\t0.30000000000000004\nG\tfloat\t0.3333333333333333\n"},
      {"W := '\xC0\xE1\x01'", "W\tstring\t\xC0\xE1\\x01\n"},
      {"E := NIL; R := SELF", "E\tref\t0\nR\tref\t0\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.script);
    EXPECT_EQ(run.out, c.out) << c.script;
    EXPECT_EQ(run.status, 0) << c.script;
  }
}

TEST(ScriptLuscript, ErrorsGiveTheLastLineAndStatusOne) {
  // Variables set before the error are printed and C is not, followed by an error line with the
  // code and message, and the exit status is 1.
  ToolRun run = runTool("A := 1; B := 'x' - 1; C := 2");
  EXPECT_EQ(run.out, "A\tint\t1\nerror\t5\tInvalid operand types for \"-\"\n");
  EXPECT_EQ(run.err, "Invalid operand types for \"-\" ('x' - 1   in  <TLUDB>) luscript\n");
  EXPECT_EQ(run.status, 1);

  // A preparation error stops before anything runs.
  run = runTool("A := 1; PROCEDURE P; A := 2");
  EXPECT_EQ(run.out, "error\t2\t( expected\n");
  EXPECT_EQ(run.status, 1);
}

// An unknown name reads as int 0; its warning goes to standard error, and the exit status stays 0.
TEST(ScriptLuscript, WarningsGoToStandardError) {
  const ToolRun run = runTool("V := NOTHING");
  EXPECT_EQ(run.out, "V\tint\t0\n");
  EXPECT_EQ(run.err, "Not var NOTHING (in  <TLUDB> luscript\n");
  EXPECT_EQ(run.status, 0);
}

// The game is built from JSON by jsonToGameFile. INCLUDE finds inc.txt in the game's folder, not
// the working directory. SELF is the root with key 7, Menu.X reads 40, DURA.MENU.X + 1 gives 41,
// and CHILD1 is the screen with key 8.
TEST(ScriptLuscript, AGameRunsInItsOwnFolder) {
  // A game folder elsewhere than the working directory, with a file the script includes by its bare name.
  const auto folder =
      std::filesystem::temp_directory_path() / ("luscript_game_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const lu::LufJson game = lu::LufJson::parse(R"({"class": "TLUDB", "properties": {"Key": 7, "Id": "G"},
      "children": [{"class": "TLUScreen", "properties": {"Key": 8, "Id": "Menu", "X": 40}}]})");
  std::string bytes, error;
  ASSERT_TRUE(lu::jsonToGameFile(game, bytes, error)) << error;
  std::ofstream(folder / "game.luf", std::ios::binary) << bytes;
  std::ofstream(folder / "inc.txt", std::ios::binary) << "W := DURA.MENU.X + 1;";
  const ToolRun run = runTool("INCLUDE 'inc.txt'; R := SELF; K := Menu.X; C := CHILD1",
                              "--game " + (folder / "game.luf").string());
  EXPECT_EQ(run.out, "W\tint\t41\nR\tref\t7\nK\tint\t40\nC\tref\t8\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  std::filesystem::remove_all(folder);
}

TEST(ScriptLuscript, BadUsageAndMissingFiles) {
  // With no arguments, the tool exits with status 2.
  const int status = std::system((std::string(LUSCRIPT_BINARY) + " > /dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // A missing game file also gives status 2, before anything prints.
  const ToolRun run = runTool("A := 1", "--game /nonexistent/game.luf");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
}

}  // namespace

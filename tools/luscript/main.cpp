// luscript: runs one script as an event script ("luscript") of a game root and prints the variables it
// leaves.   luscript [--game GAME.luf] FILE      (FILE "-" reads standard input)
// The game runs as in the player (the same session, binding and built-ins), in the game's folder as the
// working directory so that its files are found; without --game the root is empty.
// Standard output: one NAME<TAB>KIND<TAB>VALUE line per variable in list order, then, after an error,
// error<TAB>CODE<TAB>MESSAGE (exit status 1). Every error-log line of the interpreter goes to standard error.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "output_format.h"
#include "runtime/game_session.h"

namespace {

int usage() {
  std::fputs("usage: luscript [--game GAME.luf] FILE   (FILE may be - for standard input)\n", stderr);
  return 2;
}

bool readAll(const std::string& name, std::string& out) {
  if (name == "-") {
    out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  out = text.str();
  return true;
}

void printLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string gameFile, scriptFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--game" && i + 1 < argc) {
      gameFile = argv[++i];
    } else if (scriptFile.empty() && (arg == "-" || arg.rfind("--", 0) != 0)) {
      scriptFile = arg;
    } else {
      return usage();
    }
  }
  if (scriptFile.empty()) return usage();

  std::string source;
  if (!readAll(scriptFile, source)) {
    std::fprintf(stderr, "luscript: cannot read %s\n", scriptFile.c_str());
    return 2;
  }
  std::filesystem::path gamePath;
  if (!gameFile.empty()) {
    std::error_code error;
    gamePath = std::filesystem::absolute(gameFile, error);
    if (error || !std::filesystem::is_regular_file(gamePath, error) ||
        ::chdir(gamePath.parent_path().c_str()) != 0) {
      std::fprintf(stderr, "luscript: cannot read game file %s\n", gameFile.c_str());
      return 2;
    }
  }
  lu::GameSessionSetup setup;
  setup.errorLineSink = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  };
  lu::GameSession session(std::move(setup));
  if (!gamePath.empty() && !session.loadGame(gamePath)) {
    std::fprintf(stderr, "luscript: cannot read game file %s\n", gameFile.c_str());
    return 2;
  }
  lu::ScriptText script;
  script.raw = source;
  script.prepared = session.runner().prepare(source);
  lu::TVarList variables;
  session.runner().RunScript(&session.root(), "luscript", script, &variables);
  const lu::TScriptor& interpreter = session.runner().interpreter(0);
  for (const lu::VarRecord& record : variables) printLine(lu::formatVariableLine(record, session.binding()));
  if (interpreter.ErrorCode() != 0) {
    printLine("error\t" + std::to_string(interpreter.ErrorCode()) + "\t" + interpreter.ErrorMessage());
    return 1;
  }
  return 0;
}

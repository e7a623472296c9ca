// luscript: runs one script as an event script of a game root and prints the variables it leaves.
//   luscript [--game GAME.luf] FILE      (FILE "-" reads standard input)
// Standard output: one NAME<TAB>KIND<TAB>VALUE line per variable in list order, then, after an error,
// error<TAB>CODE<TAB>MESSAGE (exit status 1). Every log line of the interpreter goes to standard error.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "game_host.h"
#include "gamedb/class_registry.h"
#include "gamedb/db.h"
#include "gamedb/game_file_reader.h"
#include "output_format.h"
#include "script/scriptor.h"
#if LU_HAVE_GENERAL_BUILTINS
#include "script/builtins_general.h"
#endif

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
  lu::registerElementClasses();
  lu::TLUDB root;
  if (!gameFile.empty() && !lu::loadGameFile(gameFile, root)) {
    std::fprintf(stderr, "luscript: cannot read game file %s\n", gameFile.c_str());
    return 2;
  }
  lu::GameScriptHost host(root);
  lu::TScriptor scriptor;
  scriptor.SetHost(&host);
#if LU_HAVE_GENERAL_BUILTINS
  lu::registerGeneralBuiltins(scriptor.Functions());
#endif

  const std::string program = scriptor.Prepare(source);
  if (scriptor.ErrorCode() == 0) scriptor.Execute(program);
  for (const lu::VarRecord& record : scriptor.Variables()) printLine(lu::formatVariableLine(record, host));
  if (scriptor.ErrorCode() != 0) {
    printLine("error\t" + std::to_string(scriptor.ErrorCode()) + "\t" + scriptor.ErrorMessage());
    return 1;
  }
  return 0;
}

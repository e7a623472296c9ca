// lufdump GAME.luf [--keys-only]: prints the element tree of a game file as JSON on standard output, in the
// form that lufpack turns back into the same bytes. A damaged file is still printed whole (its unreadable
// bytes as hex), each damage is described on standard error and the exit status is 1.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "gamedb/luf_json.h"

int main(int argc, char** argv) {
  std::string path;
  bool keysOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keys-only") {
      keysOnly = true;
    } else if (path.empty() && !arg.empty() && arg[0] != '-') {
      path = arg;
    } else {
      path.clear();
      break;
    }
  }
  if (path.empty()) {
    std::cerr << "usage: lufdump GAME.luf [--keys-only]\n";
    return 2;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "lufdump: " << path << ": cannot open the file\n";
    return 1;
  }
  const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    std::cerr << "lufdump: " << path << ": cannot read the file\n";
    return 1;
  }
  std::vector<std::string> problems;
  lu::LufJson json = lu::gameFileToJson(data, &problems);
  if (keysOnly) json = lu::keysOnlyJson(json);
  std::cout << json.dump(2) << '\n';
  for (const std::string& problem : problems) std::cerr << "lufdump: " << path << ": " << problem << '\n';
  return problems.empty() ? 0 : 1;
}

// lustate FILE [--game GAME.luf]: prints a saved-state file as a JSON array of its records (texts in UTF-8;
// with a game, the class and Id of the element each key names). lustate diff A B [--game GAME.luf]: prints
// the records added, removed and changed from A to B. A damaged file is printed as far as it could be read,
// the damage is described on standard error and the exit status is 1; a usage error exits with 2.
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "gamedb/elements.h"
#include "state_json.h"

namespace {

constexpr const char* kUsage =
    "usage: lustate STATE [--game GAME.luf]\n"
    "       lustate diff BEFORE AFTER [--game GAME.luf]\n";

struct Arguments {
  std::vector<std::string> files;
  std::string game;
  bool diff = false;
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
  Arguments args;
  int first = 1;
  if (argc > 1 && std::string(argv[1]) == "diff") {
    args.diff = true;
    first = 2;
  }
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--game") {
      if (i + 1 >= argc || !args.game.empty()) return std::nullopt;
      args.game = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return std::nullopt;
    } else {
      args.files.push_back(arg);
    }
  }
  if (args.files.size() != (args.diff ? 2u : 1u)) return std::nullopt;
  return args;
}

bool readWholeFile(const std::string& path, std::string& data) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "lustate: " << path << ": cannot open the file\n";
    return false;
  }
  data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    std::cerr << "lustate: " << path << ": cannot read the file\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> args = parseArguments(argc, argv);
  if (!args) {
    std::cerr << kUsage;
    return 2;
  }
  // Damage found while reading (in the state or the game) is reported through the log.
  lu::setLogSink([](lu::LogLevel, std::string_view line) { std::cerr << "lustate: " << line << '\n'; });

  std::unique_ptr<lu::TLUDB> game;
  if (!args->game.empty()) {
    game = std::make_unique<lu::TLUDB>();
    if (!lu::loadGameFile(args->game, *game)) return 1;
  }
  const lu::ElementsByKey elements(game.get());

  std::vector<std::vector<lu::StateRecord>> states;
  bool damaged = false;
  for (const std::string& path : args->files) {
    std::string data;
    if (!readWholeFile(path, data)) return 1;
    std::optional<lu::StateDamage> damage;
    states.push_back(lu::readSavedState(data, path, &damage));
    damaged = damaged || damage.has_value();
  }

  const lu::LufJson out =
      args->diff ? lu::diffJson(states[0], states[1], elements) : lu::recordsJson(states[0], elements);
  std::cout << out.dump(2) << '\n';
  return damaged ? 1 : 0;
}

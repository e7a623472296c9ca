// How fast a running session saves its whole tree as saved state and loads it back (GameSession::SaveState
// and LoadState: values through the script binding, the file written crash-safely with its backup in a
// temporary writable folder, the "Load" event over the tree), at 50,000 and 100,000 elements, and the
// process's peak resident memory. Each element saves its listed properties plus two captured variables.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "../support/state_bench_tree.h"
#include "gamedb/elements.h"
#include "gamedb/saved_state_format.h"
#include "runtime/element_variables.h"
#include "runtime/game_session.h"

namespace {

using namespace lu;

struct Game {
  std::filesystem::path folder;
  std::unique_ptr<GameSession> session;
  size_t elements = 1;
  ~Game() {
    session.reset();
    std::filesystem::remove_all(folder);
  }
};

// Screens of mixed groups (image with a text, shape with an image, animation with two keys of one image
// each) until the tree holds `count` elements; every element gets its own values and variables.
std::unique_ptr<Game> generateGame(int count) {
  auto game = std::make_unique<Game>();
  game->folder = std::filesystem::temp_directory_path() /
                 ("lu_state_bench_" + std::to_string(::getpid()) + "_" + std::to_string(count));
  std::filesystem::create_directories(game->folder);
  GameSessionSetup setup;
  setup.gameFolder = game->folder;
  game->session = std::make_unique<GameSession>(std::move(setup));
  GameRoot& root = game->session->root();
  root.Key = 1;
  root.setProperty("FileRS", std::string("bench.sav"));
  int32_t nextKey = 2;
  auto add = [&](TLUElement* parent, const char* tag) {
    TLUElement* e = parent->CreateChild(tag);
    e->Key = nextKey++;
    e->Id = "El" + std::to_string(e->Key);
    e->rX = (e->Key % 1024) + 0.5;
    e->rY = e->Key % 768;
    e->Tag = "t" + std::to_string(e->Key % 97);
    const std::shared_ptr<TVarList> variables = resetCapturedVariables(*e);
    variables->AddOrKeep(VarRecord{"SCORE", ScriptValue::integer(e->Key % 1000)});
    variables->AddOrKeep(VarRecord{"DONE", ScriptValue::boolean(e->Key % 2 != 0)});
    ++game->elements;
    return e;
  };
  bench::growStateBenchTree(root, count, game->elements, add);
  return game;
}

Game& gameOf(int count) {
  static std::map<int, std::unique_ptr<Game>> games;
  std::unique_ptr<Game>& game = games[count];
  if (!game) game = generateGame(count);
  return *game;
}

size_t savedRecords(Game& game) {
  std::optional<std::string> data = game.session->folders().readPlayerFile("bench.sav");
  return data ? readSavedState(*data, "bench.sav").size() : 0;
}

void BM_SessionSaveState(benchmark::State& state) {
  Game& game = gameOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!game.session->SaveState()) state.SkipWithError("the state was not written");
  }
  const size_t records = savedRecords(game);
  state.counters["elements"] = static_cast<double>(game.elements);
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MiB"] =
      static_cast<double>(std::filesystem::file_size(game.folder / "bench.sav")) / (1024.0 * 1024.0);
  state.counters["peak_RSS_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_SessionSaveState)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SessionLoadState(benchmark::State& state) {
  Game& game = gameOf(static_cast<int>(state.range(0)));
  game.session->SaveState();
  for (auto _ : state) {
    if (!game.session->LoadState()) state.SkipWithError("the state was not read");
  }
  state.counters["elements"] = static_cast<double>(game.elements);
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(savedRecords(game)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_RSS_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_SessionLoadState)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// How fast a whole element tree is saved as saved-state records and loaded back, at 50,000 and 100,000
// elements (the two sizes show whether time grows linearly), and how much memory it takes. Each element
// saves its listed properties plus two script variables. Reports records per second, the file size, the
// whole-tree searches of the load (0 for an unchanged tree) and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "../support/state_bench_tree.h"
#include "gamedb/elements.h"
#include "gamedb/property_state_access.h"
#include "gamedb/saved_state_walk.h"

namespace {

using namespace lu;

// The listed properties, plus SCORE and DONE on every element as its script variables.
class BenchAccess : public PropertyStateAccess {
 public:
  bool read(const TLUElement& element, std::string_view name, StateValue& out) override {
    if (name == "SCORE" || name == "DONE") {
      const std::array<int32_t, 2>& v = variables_[element.handle()];
      out = StateValue::integer(name == "SCORE" ? v[0] : v[1]);
      return true;
    }
    return PropertyStateAccess::read(element, name, out);
  }
  std::vector<std::string> variableNames(const TLUElement&) override { return {"SCORE", "DONE"}; }
  bool assign(TLUElement& element, std::string_view name, const StateValue& value,
              TLUElement* referenced) override {
    if (name == "SCORE" || name == "DONE") {
      variables_[element.handle()][name == "SCORE" ? 0 : 1] = value.integerValue();
      return true;
    }
    return PropertyStateAccess::assign(element, name, value, referenced);
  }
  void set(const TLUElement& element, int32_t score, int32_t done) {
    variables_[element.handle()] = {score, done};
  }

 private:
  std::unordered_map<uint32_t, std::array<int32_t, 2>> variables_;
};

struct Game {
  TLUDB root;
  BenchAccess access;
  size_t elements = 1;
};

// Screens of mixed groups (image with a text, shape with an image, animation with two keys of one image
// each) until the tree holds `count` elements; every element gets its own values.
std::unique_ptr<Game> generateGame(int count) {
  auto game = std::make_unique<Game>();
  game->root.Key = 1;
  int32_t nextKey = 2;
  auto add = [&](TLUElement* parent, const char* tag) {
    TLUElement* e = parent->CreateChild(tag);
    e->Key = nextKey++;
    e->Id = "El" + std::to_string(e->Key);
    e->rX = (e->Key % 1024) + 0.5;
    e->rY = e->Key % 768;
    e->Tag = "t" + std::to_string(e->Key % 97);
    game->access.set(*e, e->Key % 1000, e->Key % 2);
    ++game->elements;
    return e;
  };
  bench::growStateBenchTree(game->root, count, game->elements, add);
  return game;
}

Game& gameOf(int count) {
  static std::map<int, std::unique_ptr<Game>> games;
  std::unique_ptr<Game>& game = games[count];
  if (!game) game = generateGame(count);
  return *game;
}

void BM_SaveState(benchmark::State& state) {
  Game& game = gameOf(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  size_t records = 0;
  for (auto _ : state) {
    SavedStateWriter out;
    WriteElementState(game.root, game.access, out);
    bytes = out.bytes().size();
    records = out.recordCount();
    benchmark::DoNotOptimize(out.bytes().data());
  }
  state.counters["elements"] = static_cast<double>(game.elements);
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["peak_RSS_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_SaveState)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadState(benchmark::State& state) {
  Game& game = gameOf(static_cast<int>(state.range(0)));
  const std::string data = saveElementState(game.root, game.access);
  StateLoadResult result;
  for (auto _ : state) {
    result = loadElementState(game.root, data, game.access, "bench");
    benchmark::DoNotOptimize(result.applied);
  }
  if (result.applied != result.records || result.damage) state.SkipWithError("the state did not load whole");
  state.counters["elements"] = static_cast<double>(game.elements);
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(result.records), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["full_searches"] = static_cast<double>(result.fullSearches);
  state.counters["peak_RSS_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_LoadState)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

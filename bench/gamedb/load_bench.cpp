// How fast the game-file reader turns a large game file into elements, and how much memory the tree takes:
// a generated game of 100,000 elements of mixed classes with short scripts in their script properties.
// Reports elements per second and the process's peak resident memory (VmHWM) as counters.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <string>

#include "base/byte_reader.h"
#include "base/log.h"
#include "gamedb/elements.h"

namespace {

using namespace lu;

constexpr int kElementCount = 100000;

// One element record from an element's current values, by its class's property table.
std::string writeRecord(const TLUElement& element) {
  ByteWriter writer;
  const PropertyTable& table = element.properties();
  writer.writeLengthPrefixed(element.className());
  writer.writeInt32(static_cast<int32_t>(table.size()));
  for (const PropertyDef& row : table) {
    const PropertyValue value = row.get(element);
    switch (row.kind()) {
      case PropertyKind::Integer:
      case PropertyKind::Enumeration:
        writer.writeUint32(static_cast<uint32_t>(std::get<int64_t>(value)));
        break;
      case PropertyKind::Float:
        writer.writeDouble(std::get<double>(value));
        break;
      case PropertyKind::String:
        writer.writeLengthPrefixed(std::get<std::string>(value));
        break;
    }
  }
  for (const TLUElement* child : element.children()) writer.writeLengthPrefixed(writeRecord(*child));
  return writer.take();
}

void decorate(TLUElement& element, int serial) {
  element.Id = "El" + std::to_string(serial);
  element.rX = serial % 1024;
  element.rY = serial % 768;
  for (const char* script : {"exInit", "exMouseDown", "exProcess"}) {
    element.setProperty(script,
                        std::string("IF X > 10 THEN X := X - 1; Tag := 'n") + std::to_string(serial) + "';");
  }
  element.setProperty("Order", int64_t{serial % 7});
}

// The generated game: screens of mixed groups (image with a text, shape with an image, animation with two
// keys of one image each), until the tree holds kElementCount elements.
std::string generateGame() {
  TLUDB root;
  root.Id = "Generated";
  int made = 1;
  auto add = [&](TLUElement* parent, const char* tag) {
    TLUElement* e = parent->CreateChild(tag);
    decorate(*e, made++);
    return e;
  };
  while (made < kElementCount) {
    TLUElement* screen = add(&root, "TLUScreen");
    for (int group = 0; group < 300 && made < kElementCount; ++group) {
      const int left = kElementCount - made;
      if (group % 3 == 0 && left >= 2) {
        TLUElement* image = add(screen, "TLUImage");
        image->setProperty("imImage", std::string("pics\\item") + std::to_string(group) + ".png");
        add(image, "TLUText")->setProperty("Text", std::string("Label"));
      } else if (group % 3 == 1 && left >= 2) {
        add(add(screen, "TLUShape"), "TLUImage");
      } else if (left >= 5) {
        TLUElement* anim = add(screen, "TLUAnim");
        add(add(anim, "TLUAnKey"), "TLUImage");
        add(add(anim, "TLUAnKey"), "TLUImage");
      } else {
        add(screen, "TLUText");
      }
    }
  }
  root.CurKey = made;
  return writeRecord(root);
}

size_t countElements(const TLUElement& e) {
  size_t n = 1;
  for (const TLUElement* child : e.children()) n += countElements(*child);
  return n;
}

// A "VmHWM" (peak) line of /proc/self/status, in KiB.
double residentKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
  }
  return 0;
}

void BM_LoadGeneratedGame(benchmark::State& state) {
  static const std::string data = generateGame();
  size_t elements = 0;
  double treeBytes = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    TLUDB root;
    root.LoadFromData(data, false);
    treeBytes = static_cast<double>(mallinfo2().uordblks - before);
    elements = countElements(root);
    benchmark::DoNotOptimize(root.CurKey);
  }
  if (elements != kElementCount) state.SkipWithError("the generated game did not load whole");
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MiB"] = static_cast<double>(data.size()) / (1024.0 * 1024.0);
  state.counters["tree_heap_MiB"] = treeBytes / (1024.0 * 1024.0);  // heap held by the loaded tree
  state.counters["peak_RSS_MiB"] = residentKiB("VmHWM") / 1024.0;
}
// Real time: freeing and touching memory are part of loading a game.
BENCHMARK(BM_LoadGeneratedGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Layout of a 1,000-word text with line breaks and word wrap in a 400-pixel box: the display text, then
// the placement of its lines, measured with fixed per-character advances so that only the layout counts.
#include <benchmark/benchmark.h>

#include <string>

#include "elements/text_layout.h"

namespace lu {
namespace {

class FixedAdvance : public TextMeasure {
 public:
  double textWidth(std::string_view text) const override { return 7.0 * static_cast<double>(text.size()); }
  double textHeight(std::string_view text) const override { return text.empty() ? 0 : 18; }
};

std::string thousandWords() {
  const char* words[] = {"the",    "player", "draws", "every",  "hidden",
                         "object", "on",     "its",   "screen", "again"};
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) text += i % 97 == 0 ? "\\n" : " ";
    text += words[(i * 7) % 10];
  }
  return text;
}

void BM_TextLayoutWrapped(benchmark::State& state) {
  const std::string text = thousandWords();
  const FixedAdvance measure;
  size_t lines = 0;
  for (auto _ : state) {
    const std::string display = makeDisplayText(text, TextBreakOptions{true, true, true, 400}, measure);
    const TextPlacement placement = placeTextLines(display, TextBox{400, 600, TLUPosHor::phCenter}, measure);
    lines = placement.lines.size();
    benchmark::DoNotOptimize(placement);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TextLayoutWrapped)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lu

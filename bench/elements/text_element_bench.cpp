// A text element laying out 1,000 words with line breaks and word wrap in a 400-pixel box, through the real
// element in a session (its Text setter: language text check, the block font's widths, the display text),
// and then reading TEXTSZ, which measures every line again.
#include <benchmark/benchmark.h>

#include <string>

#include "elements/element_behaviours.h"
#include "elements/text_element.h"
#include "runtime/game_session.h"
#include "text_block_font.h"

namespace lu {
namespace {

std::string thousandWords() {
  const char* words[] = {"ABBA", "CAB", "DEAF", "BEAD", "FACE", "GAGE", "HEAD", "IDEA", "JADE", "KALE"};
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) text += i % 97 == 0 ? "\\n" : " ";
    text += words[(i * 7) % 10];
  }
  return text;
}

struct WrappedText {
  WrappedText() {
    registerElementBehaviours(session.root().services());
    session.fonts().addFontFromRecord(test::textBlockFontRecord(), "Blocks");
    TLUElement* screen = session.root().CreateChild("TLUScreen");
    text = static_cast<TextElement*>(screen->CreateChild("TLUText"));
    text->setProperty("Font", std::string("Blocks"));
    text->setProperty("SizeX", int64_t{400});
    text->setProperty("EnEnter", int64_t{1});
    text->setProperty("AutoEnter", int64_t{1});
  }
  GameSession session;
  TextElement* text = nullptr;
};

void BM_TextElementWrapThousandWords(benchmark::State& state) {
  WrappedText game;
  const std::string words = thousandWords();
  for (auto _ : state) {
    game.text->setProperty("Text", words);
    benchmark::DoNotOptimize(game.text->displayText().data());
  }
  size_t lines = 0;
  for (char c : game.text->displayText()) lines += c == '\0';
  state.counters["lines"] = static_cast<double>(lines + 1);
}
BENCHMARK(BM_TextElementWrapThousandWords)->Unit(benchmark::kMicrosecond);

void BM_TextElementTextSize(benchmark::State& state) {
  WrappedText game;
  game.text->setProperty("Text", thousandWords());
  for (auto _ : state) benchmark::DoNotOptimize(game.text->measuredWidth());
}
BENCHMARK(BM_TextElementTextSize)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lu

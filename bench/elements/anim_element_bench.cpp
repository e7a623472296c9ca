// RebuildFrames through the animation's behaviour class in a running session: the same 40 keys with 20
// images each as the kernel benchmark, but made by the tree's factories, with real pictures in the session's
// picture store, so the figure includes the picture lookups and the counter clamp the class adds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/bitmap.h"
#include "elements/anim_element.h"
#include "elements/element_behaviours.h"
#include "game_folder.h"
#include "gamedb/elements.h"
#include "picture_writers.h"
#include "runtime/game_session.h"

namespace lu {
namespace {

void BM_AnimElementRebuildFrames(benchmark::State& state) {
  testing::GameFolder folder;
  folder.write("a.png", testing::writePngRgba(Bitmap(64, 64, 0xFFFFFFFFu)));
  folder.write("b.png", testing::writePngRgba(Bitmap(32, 48, 0xFF0000FFu)));
  GameSessionSetup setup;
  setup.gameFolder = folder.path();
  GameSession session(std::move(setup));
  registerElementBehaviours(session.root().services());
  auto* anim = static_cast<AnimElement*>(session.root().CreateChild("TLUAnim"));
  anim->Interpol = state.range(0) != 0;
  for (int k = 0; k < 40; ++k) {
    TLUElement* key = anim->CreateChild("TLUAnKey");
    key->setProperty("Count", int64_t{9});
    key->setProperty("Morph", int64_t{k % 5 == 4 ? 1 : 0});
    for (int i = 0; i < 20; ++i) {
      const bool other = (k / 5) % 2 == 1 && i % 3 == 0;
      auto* image = static_cast<TLUImage*>(key->CreateChild("TLUImage"));
      image->Id = "IMG" + std::to_string(i);
      image->setProperty("imImage", std::string(other ? "b.png" : "a.png"));
      image->rX = 13.0 * i + 7 * k;
      image->rY = 5.0 * i + ((k * 37) % 200);
      image->scaleMilli = 800 + 10 * ((k + i) % 30);
      image->angleMilli = 1000 * ((k * i) % 360);
    }
  }
  anim->LoadMedia();
  for (auto _ : state) {
    anim->RebuildFrames();
    benchmark::DoNotOptimize(anim->frameTable().spriteCount());
  }
  state.counters["frames"] = anim->frameCount();
  state.counters["sprites"] = static_cast<double>(anim->frameTable().spriteCount());
}
BENCHMARK(BM_AnimElementRebuildFrames)->Arg(1)->Arg(0)->ArgName("splines")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lu

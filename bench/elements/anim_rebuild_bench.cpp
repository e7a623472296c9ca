// RebuildFrames of an animation of 40 keys with 20 images each (every image in every key, so every image
// has a partner and a spline track of 40 nodes), with and without spline interpolation.
#include <benchmark/benchmark.h>

#include <string>

#include "anim_test_support.h"

namespace lu {
namespace {

void buildAnimation(TLUAnim& anim, testing::NamedPictures& pictures, bool interpolate) {
  pictures.add("A", 64, 64);
  pictures.add("B", 32, 48);
  anim.Interpol = interpolate;
  for (int k = 0; k < 40; ++k) {
    TLUAnKey* key = testing::addKey(anim, 9, k % 5 == 4);
    for (int i = 0; i < 20; ++i) {
      // Every fifth key changes the picture of every third image, so cross-fades take part too.
      const bool other = (k / 5) % 2 == 1 && i % 3 == 0;
      TLUImage* image = testing::addImage(key, "IMG" + std::to_string(i), other ? "B" : "A", 13.0 * i + 7 * k,
                                          5.0 * i + ((k * 37) % 200));
      image->scaleMilli = 800 + 10 * ((k + i) % 30);
      image->angleMilli = 1000 * ((k * i) % 360);
    }
  }
}

void BM_RebuildFrames(benchmark::State& state) {
  TLUAnim anim(nullptr);
  testing::NamedPictures pictures;
  buildAnimation(anim, pictures, state.range(0) != 0);
  size_t sprites = 0;
  for (auto _ : state) {
    AnimFrameTable table = buildAnimFrames(anim, pictures);
    sprites = table.spriteCount();
    benchmark::DoNotOptimize(table);
  }
  state.counters["frames"] = 400;
  state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_RebuildFrames)->Arg(1)->Arg(0)->ArgName("splines")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lu

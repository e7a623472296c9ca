// Cost of particle effects per process step: updating a system of N live particles, and updating plus
// drawing it through the canvas on the headless device (the drawing variant reports an error and does not
// run when the machine has no headless device).
#include <benchmark/benchmark.h>

#include "base/random.h"
#include "media/particles/particle_system.h"
#include "media/render/canvas2d.h"
#include "media/render/gl/create_device.h"
#include "media/render/texture_image.h"

namespace lu {
namespace {

constexpr float kStep = 1.0f / 30.0f;

// A system in steady state with about `alive` particles: each lives one second, `alive` are born per second.
void prepare(TXParticleSystem& system, int alive, TextureImage* image) {
  gameRandom().seed(42);
  ParticleParams p;
  p.emissionRate = alive;
  p.systemLife = 1.0e6f;
  p.lifeMin = p.lifeMax = 1.0f;
  p.spread = 6.2831855f;
  p.speedMin = 20;
  p.speedMax = 120;
  p.gravityMin = 1;
  p.gravityMax = 3;
  p.radialMin = -2;
  p.radialMax = 2;
  p.tangentialMin = -1;
  p.tangentialMax = 1;
  p.sizeBirth = 0.5f;
  p.sizeMiddle = 1.0f;
  p.sizeDeath = 0.2f;
  p.sizeVariation = 0.5f;
  p.spinMiddle = 3;
  p.colorBirth = 0xFF2080FFu;
  p.colorMiddle = 0xC0FFFFFFu;
  p.colorDeath = 0x00FF0000u;
  p.colorVariation = 0.3f;
  p.middlePoint = 0.4f;
  p.firstFrame = 0;
  p.lastFrame = 7;
  p.drawFx = 260;
  system.SetParams(p);
  system.SetImage(image);
  system.MoveTo(512, 384, false);
  system.Start();
  for (int i = 0; i < 60; ++i) system.Update(kStep);
}

std::unique_ptr<TextureImage> makeImage(RenderDevice* device) {
  auto image = std::make_unique<TextureImage>(device);
  image->setTextureSize(256, 32);
  image->setPatternSize(32, 32);
  image->setVisibleSize(32, 32);
  image->loadFromBitmap(Bitmap(256, 32, 0xFFFFFFFFu));
  return image;
}

void BM_ParticleUpdate(benchmark::State& state) {
  const int alive = static_cast<int>(state.range(0));
  auto image = makeImage(nullptr);
  TXParticleSystem system(alive * 2);
  prepare(system, alive, image.get());
  for (auto _ : state) {
    system.Update(kStep);
    benchmark::DoNotOptimize(system.Particles().data());
  }
  state.counters["alive"] = static_cast<double>(system.Particles().size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(system.Particles().size()));
}
BENCHMARK(BM_ParticleUpdate)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ParticleUpdateAndRender(benchmark::State& state) {
  std::string error;
  auto headless = createHeadlessCanvas(&error);
  if (!headless) {
    state.SkipWithError(("no headless device: " + error).c_str());
    return;
  }
  const int alive = static_cast<int>(state.range(0));
  auto image = makeImage(headless->device.get());
  TXParticleSystem system(alive * 2);
  prepare(system, alive, image.get());
  for (auto _ : state) {
    system.Update(kStep);
    headless->device->render([&] { system.Render(*headless->canvas, 0, 0, 0xFFFFFFFFu); });
  }
  // Include the device's own work (the batches are drawn by the GPU driver, here software).
  headless->device->readPixels();
  state.counters["alive"] = static_cast<double>(system.Particles().size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(system.Particles().size()));
}
BENCHMARK(BM_ParticleUpdateAndRender)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lu

BENCHMARK_MAIN();

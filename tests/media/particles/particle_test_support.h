// Helpers for the particle tests: a record builder with the fields most tests set, and a CPU-only particle
// image whose frames are 16 by 16.
#pragma once

#include <memory>

#include "media/particles/particle_params.h"
#include "media/render/texture_image.h"

namespace lu::test {

// A still, white, opaque particle of size 1 and the given life, emitted at `rate` per second for
// `systemLife` seconds.
inline ParticleParams stillParticles(int rate, float systemLife, float life) {
  ParticleParams p;
  p.emissionRate = rate;
  p.systemLife = systemLife;
  p.lifeMin = p.lifeMax = life;
  p.sizeBirth = p.sizeMiddle = p.sizeDeath = 1.0f;
  p.colorBirth = p.colorMiddle = p.colorDeath = 0xFFFFFFFFu;
  p.middlePoint = 0.5f;
  p.lastFrame = -1;
  p.drawFx = 260;
  return p;
}

// Eight frames of 16 by 16 in one 128 by 16 texture, on no device.
inline std::unique_ptr<TextureImage> particleImage() {
  auto image = std::make_unique<TextureImage>();
  image->setName("particles.bmp");
  image->setTextureSize(128, 16);
  image->setPatternSize(16, 16);
  image->setVisibleSize(16, 16);
  image->create();
  return image;
}

}  // namespace lu::test

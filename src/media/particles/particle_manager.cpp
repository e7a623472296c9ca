// The particle manager's image handling.
#include "media/particles/particle_manager.h"

#include "base/log.h"

namespace lu {

TXParticleManager::TXParticleManager(Canvas2D* canvas, ParticleImageSource source)
    : canvas_(canvas), source_(std::move(source)) {
  ReloadImage();
}

void TXParticleManager::ReloadImage() {
  image_ = source_ ? source_(kImageName) : nullptr;
  if (image_ == nullptr)
    logWarning("particles: the particle image \"particles.bmp\" is missing; effects draw nothing");
}

std::unique_ptr<TXParticleSystem> TXParticleManager::CreateSystem(int capacity) const {
  auto system = std::make_unique<TXParticleSystem>(capacity);
  system->SetImage(image_);
  return system;
}

}  // namespace lu

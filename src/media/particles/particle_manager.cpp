// The particle manager's image handling.
#include "media/particles/particle_manager.h"

#include "base/log.h"

namespace lu {

TXParticleManager::TXParticleManager(Canvas2D* canvas, ParticleImageSource source)
    : canvas_(canvas), source_(std::move(source)) {
  // The image is fetched at construction, so Image() and any system made right afterwards already
  // see it, or see null after the warning below.
  ReloadImage();
}

// Systems keep their own shared pointer to the slot, so the slot outlives the manager; clearing it
// here makes them find null and draw nothing.
TXParticleManager::~TXParticleManager() { slot_->image = nullptr; }

void TXParticleManager::ReloadImage() {
  // An empty source function counts the same as a missing image.
  slot_->image = source_ ? source_(kImageName) : nullptr;
  if (slot_->image == nullptr)
    logWarning("particles: the particle image \"particles.bmp\" is missing; effects draw nothing");
}

std::unique_ptr<TXParticleSystem> TXParticleManager::CreateSystem(int capacity) const {
  auto system = std::make_unique<TXParticleSystem>(capacity);
  system->SetImageSlot(slot_);
  system->SetRandom(random_);
  return system;
}

}  // namespace lu

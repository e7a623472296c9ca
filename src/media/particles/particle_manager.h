// The particle manager: the game root's one holder of the canvas and of the shared particle image
// "particles.bmp", whose frames are every particle system's sprites. The image comes from the media store
// through a narrow lookup of our own, so tests can hand in a texture directly.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "media/particles/particle_system.h"

namespace lu {

// Gives the loaded picture of a media-store image by name (forcing the load), or null.
using ParticleImageSource = std::function<TextureImage*(std::string_view name)>;

class TXParticleManager {
 public:
  static constexpr std::string_view kImageName = "particles.bmp";

  // `canvas` is not owned and may be null (nothing is drawn then).
  TXParticleManager(Canvas2D* canvas, ParticleImageSource source);
  // Systems that outlive the manager draw nothing from then on.
  ~TXParticleManager();
  TXParticleManager(const TXParticleManager&) = delete;
  TXParticleManager& operator=(const TXParticleManager&) = delete;

  // Fetches "particles.bmp" again: at creation, after every screen switch and after the device is reset.
  // Every system made by this manager draws with the new picture from then on.
  void ReloadImage();
  TextureImage* Image() const { return slot_->image; }
  Canvas2D* Canvas() const { return canvas_; }

  // A new system sized for an effect element, drawing with the shared image (the current one at each draw).
  std::unique_ptr<TXParticleSystem> CreateSystem(int capacity = TXParticleSystem::kEffectCapacity) const;
  // The generator of the game the systems belong to (not owned; null: the program's shared one), handed to
  // every system made from then on.
  void SetRandom(GameRandom* random) { random_ = random; }

 private:
  Canvas2D* canvas_;
  GameRandom* random_ = nullptr;
  ParticleImageSource source_;
  std::shared_ptr<ParticleImageSlot> slot_ = std::make_shared<ParticleImageSlot>();
};

}  // namespace lu

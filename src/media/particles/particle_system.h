// Particle systems: a moving point that emits short-lived sprites (sparks, smoke, glitter) and animates
// their motion, size, spin, colour and frame, drawn from the frames of the shared particle image. The effect
// element owns one system; the particle manager lends them the image. Random numbers come from the
// program's one generator, so a run with a fixed seed repeats exactly.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "media/particles/particle_params.h"

namespace lu {

class Canvas2D;
class GameRandom;
class TextureImage;

// The particle image as its holder (the particle manager) has it now. Systems share the slot and read it at
// every draw, so a picture reloaded after a screen switch or a device reset reaches the systems made before,
// and none keeps drawing from a freed one.
struct ParticleImageSlot {
  TextureImage* image = nullptr;
};

struct ParticlePoint {
  float x = 0;
  float y = 0;
};

// A position; the base of everything that moves in an effect.
class TXObject {
 public:
  virtual ~TXObject() = default;
  float X() const { return x_; }
  float Y() const { return y_; }

 protected:
  float x_ = 0;
  float y_ = 0;
};

struct Particle {
  float frame = 0, frameSpeed = 0;
  float x = 0, y = 0;
  float offsetX = 0, offsetY = 0;  // system position minus spawn position, fixed at birth
  float velocityX = 0, velocityY = 0;
  float gravity = 0, radial = 0, tangential = 0;
  float spin = 0, spinSpeed = 0;
  float size = 0, sizeSpeed = 0;
  float color[4] = {0, 0, 0, 0};  // red, green, blue, alpha; each 0 to 255
  float colorSpeed[4] = {0, 0, 0, 0};
  float age = 0, middleTime = 0, life = 0;
};

// One particle as the canvas receives it.
struct ParticleDraw {
  float x = 0, y = 0;  // screen position of the centre
  float angle = 0;
  float scale = 0;
  int frame = 0;
  uint32_t color = 0;  // the mask and (bitwise) the particle colour
};

class TXParticleSystem : public TXObject {
 public:
  static constexpr int kEffectCapacity = 5000;

  // An all-zero record, one emission point at (0, 0), not emitting.
  explicit TXParticleSystem(int capacity = kEffectCapacity);

  // Reads the record from an effect file named by a game path ('\' or '/', any letter case), relative to
  // `base` (the working directory when empty), or from data in memory; fewer than 136 bytes is not an
  // error. False, with a log line, when the file is missing or cannot be read (the record stays).
  bool LoadFromFile(std::string_view gamePath, const std::filesystem::path& base = {});
  void LoadFromData(std::string_view data, std::string_view origin);
  const ParticleParams& Params() const { return params_; }
  void SetParams(const ParticleParams& params) { params_ = params; }

  // A fixed particle image (not owned); null draws nothing.
  void SetImage(TextureImage* image) {
    imageSlot_ = std::make_shared<ParticleImageSlot>(ParticleImageSlot{image});
  }
  // Follows whatever image the slot's holder puts in it.
  void SetImageSlot(std::shared_ptr<const ParticleImageSlot> slot) { imageSlot_ = std::move(slot); }
  TextureImage* Image() const { return imageSlot_ ? imageSlot_->image : nullptr; }

  // Emission starts when there is an emission point and the record's system life is above 0.
  void Start();
  // Ends emission; with `clear`, also removes every particle at once.
  void Stop(bool clear = false);
  bool Emitting() const { return age_ >= 0; }
  float Age() const { return age_; }

  // Moves the system; with `moveParticles` the living particles move along, else new particles are spread
  // along the way the system went.
  void MoveBy(float dx, float dy, bool moveParticles);
  void MoveTo(float x, float y, bool moveParticles);

  // Advances every particle by `dt` seconds, removes the dead, and emits what is due.
  void Update(float dt);
  // Draws the particles at (x0, y0) + their positions, skipping those entirely off screen.
  void Render(Canvas2D& canvas, float x0, float y0, uint32_t colorMask) const;
  // What Render draws, in drawing order (for tests and tools; Render draws exactly these).
  std::vector<ParticleDraw> DrawList(float x0, float y0, uint32_t colorMask) const;

  std::span<const Particle> Particles() const { return particles_; }
  int Capacity() const { return capacity_; }
  const std::vector<ParticlePoint>& EmissionPoints() const { return emissionPoints_; }
  // The generator new particles draw from (not owned); null: the program's shared one.
  void SetRandom(GameRandom* random) { random_ = random; }
  void SetEmissionPoints(std::vector<ParticlePoint> points) { emissionPoints_ = std::move(points); }
  float PreviousX() const { return previousX_; }
  float PreviousY() const { return previousY_; }

 private:
  GameRandom* random_ = nullptr;
  void emitOne();
  void advance(Particle& p, float dt) const;
  // Calls `sink` with every particle Render draws, in drawing order.
  template <typename Sink>
  void forEachDraw(float x0, float y0, uint32_t colorMask, Sink&& sink) const;

  ParticleParams params_;
  std::shared_ptr<const ParticleImageSlot> imageSlot_;
  std::vector<Particle> particles_;
  int capacity_;
  std::vector<ParticlePoint> emissionPoints_{ParticlePoint{}};
  float previousX_ = 0, previousY_ = 0;
  float age_ = -1;
  float emissionRemainder_ = 0;
};

}  // namespace lu

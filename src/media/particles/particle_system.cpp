// Emission, update and drawing of particle systems.
#include "media/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "base/game_path.h"
#include "base/log.h"
#include "base/random.h"
#include "base/rounding.h"
#include "media/render/canvas2d.h"
#include "media/render/render_types.h"
#include "media/render/texture_image.h"

namespace lu {

namespace {

// A random value between a and b, in either order.
float randomBetween(GameRandom& random, float a, float b) {
  const float low = std::min(a, b);
  const float high = std::max(a, b);
  // A random number is drawn even when a equals b, so every particle uses the same number of draws
  // whatever its parameters are.
  return low + static_cast<float>(random.nextUnit()) * (high - low);
}

// A rate of change spread over `time`; none when the time is not positive (a middle point of 0 or 1 must not
// divide by zero).
float ratePer(float change, float time) { return time > 0 ? change / time : 0.0f; }

// Index 0 is the low byte (red); for example, index 3 of 0x80FF0000 gives 128.
float colorByte(uint32_t color, int index) { return static_cast<float>((color >> (8 * index)) & 0xFFu); }

// Colour components stay within a byte; an alpha pushed past 255 ends at 254.
void clampColor(float (&color)[4]) {
  for (int i = 0; i < 3; ++i) color[i] = std::clamp(color[i], 0.0f, 255.0f);
  // Alpha 300 becomes 254 and alpha -5 becomes 0, while red, green and blue above 255 become 255.
  color[3] = color[3] > 255.0f ? 254.0f : std::max(color[3], 0.0f);
}

uint32_t packColor(const float (&color)[4]) {
  uint32_t packed = 0;
  for (int i = 0; i < 4; ++i) {
    // Ties round to even: 127.5 packs as 128, and 128.5 also packs as 128.
    const auto byte = static_cast<uint32_t>(roundHalfEven(std::clamp(color[i], 0.0f, 255.0f)));
    packed |= byte << (8 * i);
  }
  return packed;
}

// The frame number of a frame value, truncated; values no pattern can have fall back to 0.
int frameIndex(float frame) {
  // The upper bound keeps the value in range for the int cast.
  if (!std::isfinite(frame) || frame < 0.0f || frame > 1.0e6f) return 0;
  return static_cast<int>(frame);
}

}  // namespace

// A negative capacity becomes 0, and a system with capacity 0 never emits.
TXParticleSystem::TXParticleSystem(int capacity) : capacity_(std::max(0, capacity)) {}

bool TXParticleSystem::LoadFromFile(std::string_view gamePath, const std::filesystem::path& base) {
  const std::string name(gamePath);
  const std::optional<std::filesystem::path> path = resolveGamePath(gamePath, base);
  // On either failure the record in params_ stays as it was.
  if (!path || !std::filesystem::is_regular_file(*path)) {
    logWarning(strFormat("effect '%s': no such file", name.c_str()));
    return false;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    logWarning(strFormat("effect '%s': cannot open the file", name.c_str()));
    return false;
  }
  std::string data(kParticleParamsSize, '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  // A short file leaves a short string, which readParticleParams zero-fills and logs. Even an
  // empty file returns true.
  data.resize(static_cast<size_t>(in.gcount()));
  LoadFromData(data, name);
  return true;
}

void TXParticleSystem::LoadFromData(std::string_view data, std::string_view origin) {
  params_ = readParticleParams(data, origin);
}

void TXParticleSystem::Start() {
  if (emissionPoints_.empty()) return;
  // A system life of 0 or less leaves age_ at -1, so Start does not begin emission.
  age_ = params_.systemLife > 0 ? 0.0f : -1.0f;
}

void TXParticleSystem::Stop(bool clear) {
  age_ = -1;
  if (clear) particles_.clear();
}

// previousX_/previousY_ mark the start of the path new particles spread along. Moving particles
// shifts that start too; emitting makes the path run from the old position to the new one;
// otherwise the path has zero length at the new position.
void TXParticleSystem::MoveBy(float dx, float dy, bool moveParticles) {
  if (moveParticles) {
    for (Particle& p : particles_) {
      p.x += dx;
      p.y += dy;
    }
    previousX_ += dx;
    previousY_ += dy;
  } else if (Emitting()) {
    previousX_ = x_;
    previousY_ = y_;
  } else {
    previousX_ = x_ + dx;
    previousY_ = y_ + dy;
  }
  x_ += dx;
  y_ += dy;
}

void TXParticleSystem::MoveTo(float x, float y, bool moveParticles) { MoveBy(x - x_, y - y_, moveParticles); }

void TXParticleSystem::emitOne() {
  // At capacity a particle is simply not made, and no random numbers are drawn.
  if (emissionPoints_.empty() || static_cast<int>(particles_.size()) >= capacity_) return;
  const ParticleParams& r = params_;
  GameRandom& random = random_ != nullptr ? *random_ : gameRandom();
  Particle p;
  p.age = 0;
  p.life = randomBetween(random, r.lifeMin, r.lifeMax);
  // For example, a life of 2 and a middle point of 0.25 give 0.5 seconds to the middle.
  p.middleTime = p.life * r.middlePoint;

  // Spread along the way the system moved since the last update, around one of the emission points.
  const float along = static_cast<float>(random.nextUnit());
  const ParticlePoint& point =
      emissionPoints_[static_cast<size_t>(random.nextBelow(static_cast<int32_t>(emissionPoints_.size())))];
  p.x = previousX_ + (x_ - previousX_) * along + point.x;
  p.y = previousY_ + (y_ - previousY_) * along + point.y;
  // This offset stays fixed, so the centre that advance() pulls and spins around follows the
  // system when it moves.
  p.offsetX = x_ - p.x;
  p.offsetY = y_ - p.y;

  float angle = r.direction - r.spread / 2 + randomBetween(random, 0, r.spread);
  // The added angle points back toward where the system came from. After a move of +10 in x,
  // atan2(-10, 0) is -π/2, so direction 0 then flies left. When the system has not moved, atan2(0,
  // 0) adds 0.
  if (r.relative) angle += std::atan2(previousX_ - x_, previousY_ - y_);
  // Angle 0 moves straight down the screen.
  const float speed = randomBetween(random, r.speedMin, r.speedMax);
  p.velocityX = std::sin(angle) * speed;
  p.velocityY = std::cos(angle) * speed;

  p.gravity = randomBetween(random, r.gravityMin, r.gravityMax);
  p.radial = randomBetween(random, r.radialMin, r.radialMax);
  p.tangential = randomBetween(random, r.tangentialMin, r.tangentialMax);

  // Birth 1, middle 3 and variation 0.5 give a size between 2 and 1; the speed below then reaches
  // sizeMiddle exactly at middleTime.
  p.size = randomBetween(random, r.sizeBirth + (r.sizeMiddle - r.sizeBirth) * r.sizeVariation, r.sizeBirth);
  p.sizeSpeed = ratePer(r.sizeMiddle - p.size, p.middleTime);
  p.spin = randomBetween(random, r.spinBirth + (r.spinMiddle - r.spinBirth) * r.spinVariation, r.spinBirth);
  p.spinSpeed = ratePer(r.spinMiddle - p.spin, p.middleTime);

  p.frame = static_cast<float>(r.firstFrame);
  // For example, frames 0 to 7 over a 2-second life advance 3.5 frames per second and reach 7 at
  // death.
  p.frameSpeed = (r.lastFrame < 0 || r.lastFrame == r.firstFrame)
                     ? 0.0f
                     : ratePer(static_cast<float>(r.lastFrame) - static_cast<float>(r.firstFrame), p.life);

  // One value u moves red, green and blue together toward the middle colour, and alpha uses its
  // own v. For example, birth red 0, middle red 200 and u = 0.25 give red 50.
  const float u = randomBetween(random, 0, r.colorVariation);
  const float v = randomBetween(random, 0, r.alphaVariation);
  for (int i = 0; i < 4; ++i) {
    const float birth = colorByte(r.colorBirth, i);
    p.color[i] = birth + (i < 3 ? u : v) * (colorByte(r.colorMiddle, i) - birth);
  }
  clampColor(p.color);
  for (int i = 0; i < 4; ++i)
    p.colorSpeed[i] = ratePer(colorByte(r.colorMiddle, i) - p.color[i], p.middleTime);
  particles_.push_back(p);
}

void TXParticleSystem::advance(Particle& p, float dt) const {
  const ParticleParams& r = params_;
  // The caller has already added dt to the age, so this is true only for the one update whose step
  // passes middleTime.
  const bool crossesMiddle = p.age - dt < p.middleTime && p.middleTime <= p.age;

  const float centreX = x_ + p.offsetX;
  const float centreY = y_ + p.offsetY;
  float dx = p.x - centreX;
  float dy = p.y - centreY;
  const float length = std::sqrt(dx * dx + dy * dy);
  // At the centre the direction stays (0, 0), so radial and tangential forces do nothing there.
  if (length > 0) {
    dx /= length;
    dy /= length;
  }
  // Radial acts along the outward direction and tangential at right angles to it; both forces,
  // like gravity, are scaled by 10.
  const float accelX = (dx * p.radial - dy * p.tangential) * 10;
  const float accelY = (dy * p.radial + dx * p.tangential) * 10;
  p.velocityX += accelX * dt;
  p.velocityY += accelY * dt;
  p.velocityY += dt * p.gravity * 10;
  p.x += p.velocityX * dt;
  p.y += p.velocityY * dt;

  p.spin += dt * p.spinSpeed;
  p.size += dt * p.sizeSpeed;
  p.frame += dt * p.frameSpeed;

  // From the middle on, each rate is recomputed from the current value, so it reaches its death
  // value at the end of life. Spin and size have already moved this step at the old rate; colour
  // moves below at the new one.
  if (crossesMiddle) {
    const float rest = p.life - p.middleTime;
    p.spinSpeed = ratePer(r.spinDeath - p.spin, rest);
    p.sizeSpeed = ratePer(r.sizeDeath - p.size, rest);
    for (int i = 0; i < 4; ++i) p.colorSpeed[i] = ratePer(colorByte(r.colorDeath, i) - p.color[i], rest);
  }
  for (int i = 0; i < 4; ++i) p.color[i] += p.colorSpeed[i] * dt;
  clampColor(p.color);
}

void TXParticleSystem::Update(float dt) {
  if (age_ >= 0) {
    age_ += dt;
    // Emission ends before this update's emission step runs, so the update that reaches the system
    // life emits nothing.
    if (age_ >= params_.systemLife) age_ = -1;
  }

  // Dead particles leave; the living keep their order (it is the drawing order).
  auto living = particles_.begin();
  // Compacts in place: a particle with age >= life is dropped (life 0 dies in its first update),
  // and each survivor is copied down behind the last one kept.
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.life) continue;
    advance(p, dt);
    *living++ = p;
  }
  particles_.erase(living, particles_.end());

  if (age_ >= 0) {
    // Fractions carry over between updates. At rate 30 and dt 1/60, due is 0.5, which rounds to 0
    // (ties to even) and leaves 0.5; the next update's 1.0 emits one. The remainder can be
    // negative, for example 0.6 emits 1 and leaves -0.4.
    const float due = dt * static_cast<float>(params_.emissionRate) + emissionRemainder_;
    const float count = std::nearbyint(due);
    emissionRemainder_ = due - count;
    const float room = static_cast<float>(capacity_ - static_cast<int>(particles_.size()));
    // The count is capped by the free room; the remainder is not adjusted when the cap applies.
    const int n = count > 0 ? static_cast<int>(std::min(count, room)) : 0;
    for (int i = 0; i < n; ++i) emitOne();
  }
  // This resets the path start, so the next emission spreads only along movement made after this
  // update.
  previousX_ = x_;
  previousY_ = y_;
}

template <typename Sink>
void TXParticleSystem::forEachDraw(float x0, float y0, uint32_t colorMask, Sink&& sink) const {
  // The slot is read on every call, so a reloaded image is used at once.
  const TextureImage* image = Image();
  if (image == nullptr) return;
  const auto patternWidth = static_cast<float>(image->patternWidth());
  const auto patternHeight = static_cast<float>(image->patternHeight());
  const auto screenWidth = static_cast<float>(kBackBufferWidth);
  const auto screenHeight = static_cast<float>(kBackBufferHeight);
  auto drawOne = [&](const Particle& p) {
    const float x = x0 + p.x;
    const float y = y0 + p.y;
    const float halfWidth = patternWidth * p.size;
    const float halfHeight = patternHeight * p.size;
    // The margin on each side is the pattern size times the particle size, so a particle is
    // skipped only when its centre lies at least that far outside the back buffer.
    if (x + halfWidth < 0 || y + halfHeight < 0 || x - halfWidth > screenWidth ||
        y - halfHeight > screenHeight)
      return;
    // The mask is ANDed bitwise: a mask alpha of 0x80 with a particle alpha of 0xFF gives 0x80.
    sink(ParticleDraw{x, y, p.spin, p.size, frameIndex(p.frame), colorMask & packColor(p.color)});
  };
  if (params_.newestFirst) {
    // Particles are stored oldest first, because push_back and the compaction in Update keep their
    // order; reverse iteration therefore draws the newest first.
    std::for_each(particles_.rbegin(), particles_.rend(), drawOne);
  } else {
    std::for_each(particles_.begin(), particles_.end(), drawOne);
  }
}

std::vector<ParticleDraw> TXParticleSystem::DrawList(float x0, float y0, uint32_t colorMask) const {
  std::vector<ParticleDraw> draws;
  forEachDraw(x0, y0, colorMask, [&](const ParticleDraw& d) { draws.push_back(d); });
  return draws;
}

void TXParticleSystem::Render(Canvas2D& canvas, float x0, float y0, uint32_t colorMask) const {
  forEachDraw(x0, y0, colorMask, [&](const ParticleDraw& d) {
    // The record's drawFx is passed as the draw effect code, so it sets the blending of every
    // particle.
    canvas.DrawImageRotated(Image(), d.x, d.y, d.angle, d.scale, d.frame, d.color, params_.drawFx);
  });
}

}  // namespace lu

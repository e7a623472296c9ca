// The effect parameter record: 136 little-endian bytes read as a whole from an effect file or an archive
// record, describing how a particle system emits and animates its particles. Read by the particle system;
// written by tests and tools. A short record is zero-filled; damaged values are logged and made harmless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lu {

constexpr size_t kParticleParamsSize = 136;

// ORDER: the fields follow the record's byte layout; angles in radians, times in seconds, colours in the
// system layout (byte 0 red, 1 green, 2 blue, 3 alpha).
struct ParticleParams {
  int32_t firstFrame = 0;
  int32_t lastFrame = 0;  // negative or equal to firstFrame: the frame does not change
  uint32_t unused = 0;
  uint32_t drawFx = 0;
  int32_t emissionRate = 0;  // particles per second
  float systemLife = 0;      // how long the system emits after a start; 0 or less: never
  float lifeMin = 0, lifeMax = 0;
  float direction = 0, spread = 0;
  bool relative = false;  // direction follows the system's movement
  float speedMin = 0, speedMax = 0;
  float gravityMin = 0, gravityMax = 0;
  float radialMin = 0, radialMax = 0;
  float tangentialMin = 0, tangentialMax = 0;
  float sizeBirth = 0, sizeMiddle = 0, sizeDeath = 0, sizeVariation = 0;
  float spinBirth = 0, spinMiddle = 0, spinDeath = 0, spinVariation = 0;
  uint32_t colorBirth = 0, colorMiddle = 0, colorDeath = 0;
  float colorVariation = 0, alphaVariation = 0;
  float middlePoint = 0;  // fraction of each particle's life
  bool newestFirst = false;
};

// Reads a record from the first 136 bytes of `data`; missing bytes count as zero. A short record and
// values that are not finite numbers (made 0) are reported with `origin` and the offset.
ParticleParams readParticleParams(std::string_view data, std::string_view origin);
// The 136-byte record of `params`.
std::string writeParticleParams(const ParticleParams& params);

}  // namespace lu

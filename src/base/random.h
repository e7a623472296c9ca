// The program's one random generator, shared by the script built-in `Random`, particle effects and the
// star table, so that a run with a fixed seed repeats exactly. A 32-bit linear congruential generator:
// seed := seed * 134775813 + 1; an integer below N is the high half of seed * N.
#pragma once

#include <cstdint>
#include <optional>

namespace lu {

class GameRandom {
 public:
  void seed(uint32_t value) { seed_ = value; }
  uint32_t currentSeed() const { return seed_; }
  // Seeds from the clock (what the player does at start-up unless a fixed seed is asked for).
  void seedFromClock();
  // An integer uniformly in [0, n); 0 when n <= 0.
  int32_t nextBelow(int32_t n);
  // A double uniformly in [0, 1).
  double nextUnit();

 private:
  uint32_t step() {
    seed_ = seed_ * 134775813u + 1u;
    return seed_;
  }
  uint32_t seed_ = 0;
};

// The shared instance.
GameRandom& gameRandom();

// Called once at start-up, before anything draws a random number: seeds the shared generator with the
// given seed when one is asked for (so a run repeats exactly), otherwise from the clock. A seed wider than
// 32 bits is folded into 32 (its two halves combined); one that fits is used as it is. Returns the seed used,
// for the log.
uint32_t seedAtStartup(std::optional<uint64_t> fixedSeed);
// The same for one game's own generator (a game session seeds its generator this way when it starts).
uint32_t seedAtStartup(GameRandom& random, std::optional<uint64_t> fixedSeed);

}  // namespace lu

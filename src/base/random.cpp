// The program's shared random generator.
#include "base/random.h"

#include <chrono>

namespace lu {

void GameRandom::seedFromClock() {
  // Wall-clock time tells runs apart; the steady clock's nanoseconds tell apart seedings close together.
  const auto wall = std::chrono::system_clock::now().time_since_epoch();
  const auto steady = std::chrono::steady_clock::now().time_since_epoch();
  const auto mixed =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count()) ^
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(steady).count());
  // The 64-bit mix is folded into 32 bits by XOR of its halves, the same folding seedAtStartup
  // applies to a fixed seed.
  seed_ = static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

int32_t GameRandom::nextBelow(int32_t n) {
  // The generator steps even when n <= 0, so each call advances the sequence by one and a
  // fixed-seed run stays in step.
  const uint32_t r = step();
  if (n <= 0) return 0;
  // The high 32 bits of r * n fall in [0, n) without division; e.g. r = 2147483648 and n = 10 give
  // 5.
  return static_cast<int32_t>((static_cast<uint64_t>(r) * static_cast<uint32_t>(n)) >> 32);
}

double GameRandom::nextUnit() { return static_cast<double>(step()) * (1.0 / 4294967296.0); }

uint32_t seedAtStartup(std::optional<uint64_t> fixedSeed) { return seedAtStartup(gameRandom(), fixedSeed); }

uint32_t seedAtStartup(GameRandom& random, std::optional<uint64_t> fixedSeed) {
  if (fixedSeed) {
    random.seed(static_cast<uint32_t>(*fixedSeed ^ (*fixedSeed >> 32)));
  } else {
    random.seedFromClock();
  }
  return random.currentSeed();
}

GameRandom& gameRandom() {
  static GameRandom instance;
  return instance;
}

}  // namespace lu

// The program's shared random generator.
#include "base/random.h"

#include <chrono>

namespace lu {

void GameRandom::seedFromClock() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  seed_ = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

int32_t GameRandom::nextBelow(int32_t n) {
  const uint32_t r = step();
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(r) * static_cast<uint32_t>(n)) >> 32);
}

double GameRandom::nextUnit() { return static_cast<double>(step()) * (1.0 / 4294967296.0); }

GameRandom& gameRandom() {
  static GameRandom instance;
  return instance;
}

}  // namespace lu

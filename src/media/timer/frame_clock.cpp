// The system clock and the manual test clock behind the frame timer.
#include "media/timer/frame_clock.h"

#include <chrono>
#include <thread>

namespace lu {

uint64_t SystemFrameClock::readCounter() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

uint32_t SystemFrameClock::readTicks() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SystemFrameClock::sleepMilliseconds(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t ManualFrameClock::readCounter() {
  // Microseconds scaled to the chosen frequency; exact for the default frequency of one million.
  const uint64_t seconds = microseconds_ / 1000000u;
  const uint64_t rest = microseconds_ % 1000000u;
  return seconds * frequency_ + rest * frequency_ / 1000000u;
}

void ManualFrameClock::sleepMilliseconds(uint32_t milliseconds) {
  totalSlept_ += milliseconds;
  lastSleep_ = milliseconds;
  ++sleepCount_;
  microseconds_ += uint64_t{milliseconds} * 1000u;
}

}  // namespace lu

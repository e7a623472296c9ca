// Where the frame timer gets its time and how it sleeps. The shell uses the system clock; tests hand in a
// manual clock so that every idle pass sees exactly the time they choose. Relies on std::chrono only.
#pragma once

#include <cstdint>

namespace lu {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Counts per second of readCounter(); 0 when the clock has no high-resolution counter.
  virtual uint64_t counterFrequency() const = 0;
  // The high-resolution counter; only meaningful when counterFrequency() is not 0.
  virtual uint64_t readCounter() = 0;
  // A millisecond tick count, wrapping at 2^32 like a system tick count.
  virtual uint32_t readTicks() = 0;
  // Gives up the processor for about `milliseconds`.
  virtual void sleepMilliseconds(uint32_t milliseconds) = 0;
};

// The monotonic system clock (nanosecond counter) and a real sleep.
class SystemFrameClock final : public FrameClock {
 public:
  uint64_t counterFrequency() const override { return 1000000000u; }
  uint64_t readCounter() override;
  uint32_t readTicks() override;
  void sleepMilliseconds(uint32_t milliseconds) override;
};

// A clock that moves only when told to; sleeping advances it by the time slept (and records it), so a
// timer driven by it behaves as if real time had passed. Frequency 0 makes it a tick-count-only clock.
class ManualFrameClock final : public FrameClock {
 public:
  explicit ManualFrameClock(uint64_t frequency = 1000000u) : frequency_(frequency) {}

  void advanceMicroseconds(uint64_t microseconds) { microseconds_ += microseconds; }
  void advanceMilliseconds(uint64_t milliseconds) { microseconds_ += milliseconds * 1000u; }
  // Total milliseconds slept so far, and the length of the last sleep.
  uint64_t totalSleptMilliseconds() const { return totalSlept_; }
  uint32_t lastSleepMilliseconds() const { return lastSleep_; }
  int sleepCount() const { return sleepCount_; }

  uint64_t counterFrequency() const override { return frequency_; }
  uint64_t readCounter() override;
  uint32_t readTicks() override { return static_cast<uint32_t>(microseconds_ / 1000u); }
  void sleepMilliseconds(uint32_t milliseconds) override;

 private:
  uint64_t frequency_;
  uint64_t microseconds_ = 0;
  uint64_t totalSlept_ = 0;
  uint32_t lastSleep_ = 0;
  int sleepCount_ = 0;
};

}  // namespace lu

// The frame timer: runs from the shell's idle loop, renders as often as the frame-rate cap allows and turns
// real time into whole fixed process steps, so that game logic advances at `Speed` steps per second whatever
// the rendering rate. Used by the shell, the media store (reset after loading) and script built-ins.
// Times are 32-bit fixed point with 20 fraction bits (1 ms = 1048576); the clock is injectable.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "media/timer/frame_clock.h"

namespace lu {

enum class TimerPrecision { ppLow, ppHigh };

class FrameTimer {
 public:
  static constexpr int64_t kFixedOne = 1048576;         // one millisecond, or one process step
  static constexpr int64_t kMaxDelta = 32 * kFixedOne;  // at most 32 steps are credited to one pass
  static constexpr uint32_t kDisabledSleepMs = 5;

  using Handler = std::function<void()>;

  // Uses `clock` when given (not owned; it must outlive the timer), else the system clock. Takes the first
  // reading at once.
  explicit FrameTimer(FrameClock* clock = nullptr);

  double Speed() const { return speed_; }
  // Process steps per second; a value below 1.0 becomes 1.0.
  void SetSpeed(double speed);
  int MaxFPS() const { return maxFps_; }
  // Frame-rate cap; a value of 0 or less becomes 1.
  void SetMaxFPS(int maxFps);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  TimerPrecision Precision() const { return precision_; }

  void SetOnTimer(Handler handler) { onTimer_ = std::move(handler); }
  void SetOnProcess(Handler handler) { onProcess_ = std::move(handler); }

  // In deterministic mode every idle pass credits exactly one process step and never sleeps for the frame
  // cap, so a headless run advances the game by one step per frame whatever the real time.
  void SetDeterministic(bool deterministic) { deterministic_ = deterministic; }
  bool Deterministic() const { return deterministic_; }

  // One pass of the idle loop: measure, sleep off the rest of the minimum frame time, credit the due steps
  // and call OnTimer (which renders and calls RunDueSteps). Sleeps 5 ms and returns when disabled.
  void Idle();
  // Runs OnProcess once for every whole step due and keeps the fraction.
  void RunDueSteps();
  // Takes a new reading so that the time spent since the last one is never caught up.
  void ResetTime();

  // Fixed-point state, for the shell's diagnostics and for tests.
  int64_t StepLength() const { return stepLength_; }
  int64_t MinFrameTime() const { return minFrameTime_; }
  int64_t Elapsed() const { return elapsed_; }
  int64_t Delta() const { return delta_; }
  int64_t Accumulator() const { return accumulator_; }

 private:
  // Time since the last reading in fixed-point milliseconds; takes a new reading.
  int64_t measure();
  void takeReading();

  std::unique_ptr<FrameClock> ownClock_;
  FrameClock* clock_;
  TimerPrecision precision_;
  double speed_ = 0.0;
  int maxFps_ = 0;
  bool enabled_ = false;
  bool deterministic_ = false;
  Handler onTimer_;
  Handler onProcess_;
  int64_t stepLength_ = 0;
  int64_t minFrameTime_ = 0;
  uint64_t lastCounter_ = 0;
  uint32_t lastTicks_ = 0;
  int64_t elapsed_ = 0;
  int64_t delta_ = 0;
  int64_t accumulator_ = 0;
  bool processed_ = false;
};

}  // namespace lu

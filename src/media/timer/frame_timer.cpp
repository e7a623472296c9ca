// The frame timer's fixed-point arithmetic: measuring, the idle pass and the process call.
#include "media/timer/frame_timer.h"

#include <cmath>

namespace lu {

namespace {

// The largest elapsed time the 32-bit fixed-point value holds (just under 2048 ms).
constexpr double kMaxElapsed = 2147483647.0;

int64_t fixedMillisecondsPer(double perSecond) {
  return static_cast<int64_t>(std::llround(1000.0 * static_cast<double>(FrameTimer::kFixedOne) / perSecond));
}

}  // namespace

FrameTimer::FrameTimer(FrameClock* clock) : clock_(clock) {
  if (clock_ == nullptr) {
    ownClock_ = std::make_unique<SystemFrameClock>();
    clock_ = ownClock_.get();
  }
  precision_ = clock_->counterFrequency() != 0 ? TimerPrecision::ppHigh : TimerPrecision::ppLow;
  SetSpeed(60.0);
  SetMaxFPS(100);
  takeReading();
}

void FrameTimer::SetSpeed(double speed) {
  // NaN fails the comparison too and so becomes 1.0.
  speed_ = speed >= 1.0 ? speed : 1.0;
  stepLength_ = fixedMillisecondsPer(speed_);
  if (stepLength_ < 1) stepLength_ = 1;  // absurd speeds must not divide by zero
}

void FrameTimer::SetMaxFPS(int maxFps) {
  maxFps_ = maxFps > 0 ? maxFps : 1;
  minFrameTime_ = fixedMillisecondsPer(maxFps_);
}

void FrameTimer::takeReading() {
  if (precision_ == TimerPrecision::ppHigh) {
    lastCounter_ = clock_->readCounter();
  } else {
    lastTicks_ = clock_->readTicks();
  }
}

int64_t FrameTimer::measure() {
  if (precision_ == TimerPrecision::ppHigh) {
    const uint64_t counter = clock_->readCounter();
    const double elapsed = static_cast<double>(counter - lastCounter_) /
                           static_cast<double>(clock_->counterFrequency()) * static_cast<double>(kFixedOne) *
                           1000.0;
    lastCounter_ = counter;
    return elapsed > kMaxElapsed ? 0 : static_cast<int64_t>(std::llround(elapsed));
  }
  const uint32_t ticks = clock_->readTicks();
  const int64_t elapsed = static_cast<int64_t>(static_cast<uint32_t>(ticks - lastTicks_)) * kFixedOne;
  lastTicks_ = ticks;
  // A gap that does not fit the 32-bit fixed-point value counts as no time, as on the counter path.
  return elapsed > static_cast<int64_t>(kMaxElapsed) ? 0 : elapsed;
}

void FrameTimer::Idle() {
  elapsed_ = measure();
  if (!enabled_) {
    clock_->sleepMilliseconds(kDisabledSleepMs);
    return;
  }
  if (deterministic_) {
    delta_ = kFixedOne;
    accumulator_ += delta_;
    processed_ = false;
  } else {
    // The sleep is not measured now: it becomes part of the next pass's elapsed time.
    if (minFrameTime_ > elapsed_) {
      clock_->sleepMilliseconds(static_cast<uint32_t>((minFrameTime_ - elapsed_) / kFixedOne));
    }
    delta_ = elapsed_ * kFixedOne / stepLength_;
    if (delta_ > kMaxDelta) delta_ = kMaxDelta;
    // Nothing is credited until the first process call, so time spent before the game runs is not caught up.
    if (processed_) {
      accumulator_ += delta_;
      processed_ = false;
    }
  }
  if (onTimer_) onTimer_();
}

void FrameTimer::RunDueSteps() {
  processed_ = true;
  const int64_t due = accumulator_ / kFixedOne;
  if (due < 1) return;
  if (onProcess_) {
    for (int64_t i = 0; i < due; ++i) onProcess_();
  }
  accumulator_ &= kFixedOne - 1;
}

void FrameTimer::ResetTime() { takeReading(); }

}  // namespace lu

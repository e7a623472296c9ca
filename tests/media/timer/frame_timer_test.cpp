// Frame timer tests: the fixed-point deltas, the 32-step cap, reset, the Speed and MaxFPS rules, sleeping
// and deterministic mode, all on a manual clock so that every pass sees exactly the time chosen.
#include "media/timer/frame_timer.h"

#include <gtest/gtest.h>

namespace lu {
namespace {

constexpr int64_t kOne = FrameTimer::kFixedOne;

// A timer at the player's settings (30 steps and at most 30 frames per second) whose frame handler runs the
// due steps, as the shell's frame handler does, and counts them.
class TimerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    timer.SetSpeed(30.0);
    timer.SetMaxFPS(30);
    timer.SetEnabled(true);
    timer.SetOnTimer([this] {
      ++frames;
      timer.RunDueSteps();
    });
    timer.SetOnProcess([this] { ++steps; });
  }
  // One idle pass after `ms` milliseconds of real time (on top of whatever the last pass slept).
  void passAfter(uint64_t ms) {
    clock.advanceMilliseconds(ms);
    timer.Idle();
  }

  ManualFrameClock clock;
  FrameTimer timer{&clock};
  int frames = 0;
  int steps = 0;
};

TEST_F(TimerFixture, FirstPassCreditsNothingUntilTheFirstProcessCall) {
  passAfter(100);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(timer.Delta(), 3 * kOne);
  EXPECT_EQ(timer.Accumulator(), 0);
  // The first pass slept nothing (100 ms is past the 33 ms frame time), so the next 100 ms give 3 steps.
  passAfter(100);
  EXPECT_EQ(steps, 3);
}

struct DeltaCase {
  uint64_t milliseconds;
  int64_t wholeSteps;  // whole process steps credited for a pass of that length
};

void PrintTo(const DeltaCase& c, std::ostream* os) { *os << c.milliseconds << " ms"; }

class TimerDeltaTest : public TimerFixture, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(TimerDeltaTest, PassLengthGivesWholeSteps) {
  passAfter(40);  // arms the processed flag; 40 ms is past the frame time, so nothing is slept
  ASSERT_EQ(clock.sleepCount(), 0);
  steps = 0;
  timer.ResetTime();
  passAfter(GetParam().milliseconds);
  EXPECT_EQ(timer.Delta() / kOne, GetParam().wholeSteps);
  EXPECT_EQ(steps, GetParam().wholeSteps);
  EXPECT_LT(timer.Accumulator(), kOne);
}

INSTANTIATE_TEST_SUITE_P(Timer, TimerDeltaTest,
                         ::testing::Values(DeltaCase{100, 3},    // 100 ms at 30 steps per second
                                           DeltaCase{2000, 32},  // 60 steps due, capped at 32
                                           DeltaCase{1000, 30}, DeltaCase{34, 1}, DeltaCase{50, 1}));

TEST_F(TimerFixture, HundredMillisecondsIsExactlyThreeSteps) {
  passAfter(100);
  EXPECT_EQ(timer.Elapsed(), 100 * kOne);
  EXPECT_EQ(timer.Delta(), 3 * kOne);
}

TEST_F(TimerFixture, FractionsCarryToLaterFrames) {
  passAfter(40);
  timer.ResetTime();
  // Half a step per pass: every second pass runs one step.
  std::vector<int> stepsAfterPass;
  for (int i = 0; i < 4; ++i) {
    clock.advanceMicroseconds(16667);
    timer.Idle();
    stepsAfterPass.push_back(steps);
  }
  EXPECT_EQ(stepsAfterPass, (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(TimerFixture, GapsBeyondTheFixedPointRangeCountAsNoTime) {
  passAfter(40);
  passAfter(3000);
  EXPECT_EQ(timer.Elapsed(), 0);
  EXPECT_EQ(steps, 0);
}

TEST_F(TimerFixture, ResetTimeDropsTheTimeSinceTheLastReading) {
  passAfter(40);
  clock.advanceMilliseconds(500);
  timer.ResetTime();
  timer.Idle();
  EXPECT_EQ(timer.Elapsed(), 0);
  EXPECT_EQ(steps, 0);
}

TEST_F(TimerFixture, SleepsOffTheRestOfTheMinimumFrameTime) {
  passAfter(10);
  // 33.33 ms minimum frame time minus 10 ms elapsed, in whole milliseconds.
  EXPECT_EQ(clock.sleepCount(), 1);
  EXPECT_EQ(clock.lastSleepMilliseconds(), 23u);
  // The sleep shows up in the next pass's elapsed time.
  timer.Idle();
  EXPECT_EQ(timer.Elapsed(), 23 * kOne);
}

TEST_F(TimerFixture, SteadyLoopRunsThirtyStepsPerSecond) {
  // Rendering itself takes 5 ms; the timer sleeps instead of spinning, and logic keeps its fixed rate.
  for (int i = 0; i < 300; ++i) passAfter(5);
  const double seconds = static_cast<double>(clock.readTicks()) / 1000.0;
  EXPECT_NEAR(steps / seconds, 30.0, 1.0);
  EXPECT_GT(static_cast<double>(clock.totalSleptMilliseconds()) / 1000.0, seconds / 2);
}

TEST_F(TimerFixture, DisabledTimerOnlySleeps) {
  timer.SetEnabled(false);
  passAfter(100);
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(clock.lastSleepMilliseconds(), FrameTimer::kDisabledSleepMs);
}

TEST_F(TimerFixture, DeterministicModeRunsOneStepPerFrame) {
  timer.SetDeterministic(true);
  const uint64_t gaps[] = {0, 1, 100, 2000, 33, 5000};
  for (uint64_t gap : gaps) {
    const int before = steps;
    passAfter(gap);
    EXPECT_EQ(steps - before, 1) << "after a gap of " << gap << " ms";
  }
  EXPECT_EQ(clock.sleepCount(), 0);
}

TEST(TimerSettings, SpeedAndMaxFpsAreClampedAndDefaultsHold) {
  ManualFrameClock clock;
  FrameTimer timer(&clock);
  EXPECT_DOUBLE_EQ(timer.Speed(), 60.0);
  EXPECT_EQ(timer.MaxFPS(), 100);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Precision(), TimerPrecision::ppHigh);

  timer.SetSpeed(0.5);
  EXPECT_DOUBLE_EQ(timer.Speed(), 1.0);
  EXPECT_EQ(timer.StepLength(), 1000 * kOne);
  timer.SetSpeed(30.0);
  EXPECT_EQ(timer.StepLength(), 34952533);  // 1000 * 1048576 / 30, rounded
  timer.SetMaxFPS(0);
  EXPECT_EQ(timer.MaxFPS(), 1);
  timer.SetMaxFPS(-7);
  EXPECT_EQ(timer.MaxFPS(), 1);
  EXPECT_EQ(timer.MinFrameTime(), 1000 * kOne);
}

TEST(TimerTickCount, ClockWithoutCounterUsesMillisecondTicks) {
  ManualFrameClock clock(0);
  FrameTimer timer(&clock);
  EXPECT_EQ(timer.Precision(), TimerPrecision::ppLow);
  timer.SetSpeed(30.0);
  timer.SetEnabled(true);
  int steps = 0;
  timer.SetOnProcess([&] { ++steps; });
  timer.SetOnTimer([&] { timer.RunDueSteps(); });
  clock.advanceMilliseconds(40);
  timer.Idle();
  clock.advanceMilliseconds(100);
  timer.Idle();
  EXPECT_EQ(timer.Elapsed(), 100 * kOne);
  EXPECT_EQ(steps, 3);
  clock.advanceMilliseconds(2100);  // past the fixed-point range
  timer.Idle();
  EXPECT_EQ(timer.Elapsed(), 0);
}

}  // namespace
}  // namespace lu

// The shared generator's start-up seeding: a given seed repeats a run exactly, clock seedings at different
// moments differ; and the generator's own steps, worked out by hand.
#include "base/random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace lu {
namespace {

std::vector<int32_t> draws(int count) {
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(gameRandom().nextBelow(1000000));
  return values;
}

TEST(GameRandomSeeding, AGivenSeedReproducesTheRun) {
  EXPECT_EQ(seedAtStartup(12345u), 12345u);
  EXPECT_EQ(gameRandom().currentSeed(), 12345u);
  const std::vector<int32_t> first = draws(20);
  seedAtStartup(12345u);
  EXPECT_EQ(draws(20), first);
  seedAtStartup(12346u);
  EXPECT_NE(draws(20), first);
}

TEST(GameRandomSeeding, AWideSeedIsFoldedIntoThirtyTwoBits) {
  EXPECT_EQ(seedAtStartup(0x0000000100000002ull), 3u);  // high half 1 combined with low half 2
  EXPECT_EQ(seedAtStartup(0xFFFFFFFFull), 0xFFFFFFFFu);
}

TEST(GameRandomSeeding, ClockSeedingsAtDifferentTimesDiffer) {
  const uint32_t first = seedAtStartup(std::nullopt);
  EXPECT_EQ(gameRandom().currentSeed(), first);
  const std::vector<int32_t> firstRun = draws(5);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const uint32_t second = seedAtStartup(std::nullopt);
  EXPECT_NE(first, second);
  EXPECT_NE(draws(5), firstRun);
}

TEST(GameRandomSeeding, StepsFollowTheLinearCongruence) {
  seedAtStartup(1u);
  // seed := 1 * 134775813 + 1 = 134775814; below 100: 134775814 * 100 / 2^32 = 3.14, so 3.
  EXPECT_EQ(gameRandom().nextBelow(100), 3);
  EXPECT_EQ(gameRandom().currentSeed(), 134775814u);
  seedAtStartup(0u);
  // seed := 1: the unit value is 1 / 2^32.
  EXPECT_EQ(gameRandom().nextUnit(), 1.0 / 4294967296.0);
}

}  // namespace
}  // namespace lu

// Damaged game files: the sample game cut at every byte and corrupted at random (fixed seed). Reading must
// never crash or read out of bounds (these run under the sanitizers too), the reader and the JSON form must
// agree on whether a file is damaged, and the JSON form must still give back the damaged bytes exactly.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/log.h"
#include "gamedb/elements.h"
#include "gamedb/luf_json.h"
#include "sample_game.h"

namespace lu {
namespace {

// Loads `data` into a fresh root and checks the JSON round trip; returns the damage the reader reported.
size_t loadAndRoundTrip(const std::string& data) {
  TLUDB root;
  GameFileContext context;
  root.loadRecord(data, true, context);
  std::vector<std::string> problems;
  const LufJson json = gameFileToJson(data, &problems);
  std::string packed;
  std::string error;
  EXPECT_TRUE(jsonToGameFile(json, packed, error)) << error;
  EXPECT_EQ(packed, data);
  EXPECT_EQ(problems.size(), context.problems);
  return context.problems;
}

TEST(GamedbHostileFile, TruncationAtEveryOffset) {
  const std::string sample = testing::sampleGameBytes();
  ASSERT_GT(sample.size(), 1000u);
  LogCapture log;
  size_t damaged = 0;
  for (size_t length = 0; length < sample.size(); ++length) {
    SCOPED_TRACE(length);
    if (loadAndRoundTrip(sample.substr(0, length)) > 0) ++damaged;
    if (::testing::Test::HasFailure()) break;
  }
  // Only cuts that fall exactly between a record's children leave a whole (smaller) file.
  EXPECT_GT(damaged, sample.size() * 9 / 10);
  EXPECT_EQ(loadAndRoundTrip(sample), 0u);
}

TEST(GamedbHostileFile, RandomCorruptionWithAFixedSeed) {
  const std::string sample = testing::sampleGameBytes();
  std::mt19937 random(20240611);
  std::uniform_int_distribution<size_t> position(0, sample.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> flips(1, 8);
  LogCapture log;
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    std::string data = sample;
    for (int n = flips(random); n > 0; --n) data[position(random)] = static_cast<char>(byte(random));
    loadAndRoundTrip(data);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(GamedbHostileFile, RandomBytes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<size_t> length(0, 300);
  LogCapture log;
  for (int round = 0; round < 2000; ++round) {
    std::string data(length(random), '\0');
    for (char& c : data) c = static_cast<char>(byte(random));
    // Plausible starts make the reader go deeper than pure noise would.
    if (round % 2 == 0 && data.size() > 13)
      data.replace(0, 13, std::string("\x05\x00\x00\x00TLUDB\x03\x00\x00\x00", 13));
    loadAndRoundTrip(data);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace lu

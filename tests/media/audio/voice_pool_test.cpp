// Voice choice for sample playback: an idle voice first, else the one that started earliest.
#include "media/audio/voice_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace lu {
namespace {

// One parameter row: each voice is written as {busy, start}, and `expected` is the index pickVoice
// must return, or -1 when there is none.
struct VoiceCase {
  const char* what;
  std::vector<VoiceState> voices;
  int expected;
};

class AudioVoicePoolTest : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(AudioVoicePoolTest, PicksTheRightVoice) {
  EXPECT_EQ(pickVoice(GetParam().voices), GetParam().expected) << GetParam().what;
}

// The first idle voice in order wins ("all idle" gives 0, "first busy" gives 1). With every voice
// busy, the smallest start wins: 7, 3, 9 gives 1. An empty list gives -1.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioVoicePoolTest,
    ::testing::Values(VoiceCase{"none", {}, -1},
                      VoiceCase{"all idle", {{false, 0}, {false, 0}, {false, 0}}, 0},
                      VoiceCase{"first busy", {{true, 5}, {false, 0}, {false, 0}}, 1},
                      VoiceCase{"idle after busy ones", {{true, 5}, {true, 6}, {false, 2}}, 2},
                      VoiceCase{"all busy, middle oldest", {{true, 7}, {true, 3}, {true, 9}}, 1},
                      VoiceCase{"all busy, last oldest", {{true, 7}, {true, 8}, {true, 1}}, 2}));

}  // namespace
}  // namespace lu

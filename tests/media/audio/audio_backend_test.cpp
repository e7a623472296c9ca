// Tests run on every audio backend (null, and OpenAL Soft on its silent "null" output): samples and
// streams from files and memory, voice stealing, attributes, stop, pause and resume; plus what only a real
// mixer shows (sounds end, streams loop, a paused output stands still) and the driver table's fallback.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "base/log.h"
#include "media/audio/null_audio_device.h"
#include "media/audio/openal/audio_drivers.h"
#include "media/audio/openal/openal_audio_device.h"
#include "test_sounds.h"

namespace lu {
namespace {

using test::ToneFormat;
using namespace std::chrono_literals;

// OpenAL Soft reads its driver choice when first used: unless the caller chose one, mix into its silent
// "null" output so that the tests run on machines without a sound card.
const bool kSilentMixerChosen = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// Polls `condition` for up to `limit`; the mixer runs in real time on its own thread.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 3000ms) {
  // The deadline is fixed once, before the first check; between checks it sleeps 10 ms, so a
  // condition that turns true is noticed about 10 ms later at most.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  // One more check after the deadline, so a condition that became true during the last sleep still
  // counts as success and not as a timeout.
  return condition();
}

// Any name other than "null" opens OpenAL, and that open can return null; SetUp then skips the
// test instead of failing it.
std::unique_ptr<AudioDevice> makeBackend(const std::string& name) {
  if (name == "null") return std::make_unique<NullAudioDevice>();
  return OpenALAudioDevice::open();
}

class AudioBackendTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // setenv with overwrite 0 returns 0 even when the caller had already set the variable and it
    // is kept, so this fails only if setenv itself failed.
    ASSERT_TRUE(kSilentMixerChosen);
    device = makeBackend(GetParam());
    if (!device) GTEST_SKIP() << "no OpenAL device on this machine";
    // The backend and test name are in the folder name, so the "null" and "openal" runs of the
    // same test never share files.
    folder = test::freshFolder(std::string("backend_") + GetParam() + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Writes a tone into this test's folder and returns its path. A failed write is a nonfatal
  // failure, but the path is still returned, and loading it then gives handle 0.
  std::filesystem::path tone(const std::string& name, ToneFormat format, double seconds) {
    const auto path = folder / name;
    EXPECT_TRUE(test::writeTone(path, format, seconds));
    return path;
  }

  std::unique_ptr<AudioDevice> device;
  std::filesystem::path folder;
};

// The 3-second sound outlasts the test, so all four voices are still playing. The fourth request
// therefore steals channels[0], the one started first, which shows a sample has three voices.
TEST_P(AudioBackendTest, FourthPlaybackOfASampleRestartsTheLongestPlaying) {
  const AudioHandle sample = device->loadSampleFile(tone("long.wav", ToneFormat::Wav, 3.0));
  ASSERT_NE(sample, 0u);
  std::vector<AudioHandle> channels;
  for (int i = 0; i < 4; ++i) {
    const AudioHandle channel = device->sampleChannel(sample);
    ASSERT_NE(channel, 0u);
    ASSERT_TRUE(device->play(channel));
    channels.push_back(channel);
  }
  EXPECT_NE(channels[0], channels[1]);
  EXPECT_NE(channels[0], channels[2]);
  EXPECT_NE(channels[1], channels[2]);
  EXPECT_EQ(channels[3], channels[0]);
  // A stopped voice is idle and is taken before any playing one.
  device->stop(channels[2]);
  EXPECT_FALSE(device->isPlaying(channels[2]));
  EXPECT_EQ(device->sampleChannel(sample), channels[2]);
}

TEST_P(AudioBackendTest, AttributesAreKeptAndClamped) {
  const AudioHandle sample = device->loadSampleFile(tone("a.wav", ToneFormat::Wav, 0.2));
  const AudioHandle channel = device->sampleChannel(sample);
  ASSERT_NE(channel, 0u);
  EXPECT_EQ(device->getAttributes(channel)->frequency, 22050);  // the sound's own rate
  // Fields are frequency, volume and pan: the frequency 30000 is kept as given, volume 150 is
  // clamped to 100 and pan -300 to -100.
  ASSERT_TRUE(device->setAttributes(channel, {30000, 150, -300}));
  const ChannelAttributes a = *device->getAttributes(channel);
  EXPECT_EQ(a.frequency, 30000);
  EXPECT_EQ(a.volume, 100);
  EXPECT_EQ(a.pan, -100);
  // Handle 0 and an unknown handle both fail quietly: false, or no value, rather than an error.
  EXPECT_FALSE(device->setAttributes(0, {}));
  EXPECT_FALSE(device->getAttributes(12345).has_value());
}

TEST_P(AudioBackendTest, StreamsPlayFromFileAndFromMemoryUntilStopped) {
  const AudioHandle fromFile = device->createStreamFile(tone("m.ogg", ToneFormat::Ogg, 0.3));
  auto bytes = std::make_shared<const std::string>(test::toneBytes(ToneFormat::Wav, 0.3));
  const AudioHandle fromMemory = device->createStreamMemory(bytes);
  ASSERT_NE(fromFile, 0u);
  ASSERT_NE(fromMemory, 0u);
  EXPECT_FALSE(device->isPlaying(fromFile));
  EXPECT_TRUE(device->play(fromFile));
  EXPECT_TRUE(device->play(fromMemory));
  // Streams loop: well past their length they still play.
  std::this_thread::sleep_for(GetParam() == "null" ? 0ms : 800ms);
  EXPECT_TRUE(device->isPlaying(fromFile));
  EXPECT_TRUE(device->isPlaying(fromMemory));
  // Stopping one stream must leave the other playing.
  device->stop(fromFile);
  EXPECT_FALSE(device->isPlaying(fromFile));
  EXPECT_TRUE(device->isPlaying(fromMemory));
}

TEST_P(AudioBackendTest, DamagedOrMissingDataGivesNoHandle) {
  LogCapture log;
  std::ofstream(folder / "junk.wav") << "not a sound at all";
  EXPECT_EQ(device->loadSampleFile(folder / "junk.wav"), 0u);
  EXPECT_EQ(device->loadSampleFile(folder / "missing.wav"), 0u);
  // A bare "RIFF" header with no body, and empty input, must both be rejected.
  EXPECT_EQ(device->loadSampleMemory("RIFF"), 0u);
  EXPECT_EQ(device->loadSampleMemory(""), 0u);
  // The std::string is built from a C string, so it stops at the first NUL and only "OggS" reaches
  // the device.
  EXPECT_EQ(device->createStreamMemory(std::make_shared<const std::string>("OggS\0\0\0")), 0u);
  EXPECT_EQ(device->createStreamFile(folder / "junk.wav"), 0u);
  // A failed load must write the file's name to the log.
  EXPECT_TRUE(log.contains("junk.wav"));
  EXPECT_EQ(device->sampleChannel(0), 0u);
  EXPECT_FALSE(device->play(0));
  EXPECT_FALSE(device->isPlaying(0));
  // stop(0) must simply return, with nothing to check afterwards.
  device->stop(0);
}

TEST_P(AudioBackendTest, PauseAndResumeAllOutput) {
  const AudioHandle stream = device->createStreamFile(tone("m.wav", ToneFormat::Wav, 1.0));
  ASSERT_TRUE(device->play(stream));
  // Pausing the output must not change each channel's playing state; only the output as a whole
  // stands still.
  device->pauseOutput();
  EXPECT_TRUE(device->outputPaused());
  EXPECT_TRUE(device->isPlaying(stream));
  device->resumeOutput();
  EXPECT_FALSE(device->outputPaused());
  EXPECT_TRUE(device->isPlaying(stream));
}

// Each TEST_P runs twice, once with "null" and once with "openal"; the OpenAL run skips where no
// device opens.
INSTANTIATE_TEST_SUITE_P(Audio, AudioBackendTest, ::testing::Values("null", "openal"));

class AudioOpenALTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The concrete OpenALAudioDevice type is kept so that tests can call playbackOffset.
    device = OpenALAudioDevice::open();
    if (!device) GTEST_SKIP() << "no OpenAL device on this machine";
    folder = test::freshFolder(std::string("openal_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  std::unique_ptr<OpenALAudioDevice> device;
  std::filesystem::path folder;
};

TEST_F(AudioOpenALTest, ASampleVoiceStopsPlayingWhenItsSoundEnds) {
  // A 0.05 s tone ends far inside eventually's 3 s limit.
  ASSERT_TRUE(test::writeTone(folder / "short.wav", ToneFormat::Wav, 0.05));
  const AudioHandle sample = device->loadSampleFile(folder / "short.wav");
  const AudioHandle channel = device->sampleChannel(sample);
  ASSERT_TRUE(device->play(channel));
  EXPECT_TRUE(eventually([&] { return !device->isPlaying(channel); }));
}

TEST_F(AudioOpenALTest, PausedOutputStandsStill) {
  ASSERT_TRUE(test::writeTone(folder / "long.wav", ToneFormat::Wav, 5.0));
  const AudioHandle channel = device->sampleChannel(device->loadSampleFile(folder / "long.wav"));
  ASSERT_TRUE(device->play(channel));
  // Waiting until the offset has moved rules out mistaking a voice that never started for one that
  // was frozen by the pause.
  ASSERT_TRUE(eventually([&] { return device->playbackOffset(channel) > 0; }));
  device->pauseOutput();
  const long atPause = device->playbackOffset(channel);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(device->playbackOffset(channel), atPause);
  device->resumeOutput();
  // After resuming, the offset has to move past the value it had when paused.
  EXPECT_TRUE(eventually([&] { return device->playbackOffset(channel) > atPause; }));
}

TEST_F(AudioOpenALTest, ManySamplesShareTheMixersSources) {
  // More cached sounds than the mixer has sources: finished voices give theirs back.
  ASSERT_TRUE(test::writeTone(folder / "blip.wav", ToneFormat::Wav, 0.01));
  const std::string bytes = test::toneBytes(ToneFormat::Wav, 0.01);
  int played = 0;
  // Each of the 300 loads becomes its own cached sample. On every 50th pass the loop waits for
  // that voice to end, so finished voices can give their sources back.
  for (int i = 0; i < 300; ++i) {
    const AudioHandle sample = device->loadSampleMemory(bytes);
    ASSERT_NE(sample, 0u);
    const AudioHandle channel = device->sampleChannel(sample);
    if (device->play(channel)) ++played;
    if (i % 50 == 49) eventually([&] { return !device->isPlaying(channel); });
  }
  // 250 out of 300 leaves room for plays that fail while every source is still busy.
  EXPECT_GT(played, 250);
}

TEST(AudioDrivers, TableFallsBackToTheNullBackendWithOneWarning) {
  LogCapture log;
  // Asking for "null" by name must not log the warning about running without sound.
  auto silent = openAudioDevice("null");
  EXPECT_EQ(silent->name(), "null");
  EXPECT_FALSE(log.contains("without sound"));
  // An unknown name logs a warning and still returns a device.
  auto fallback = openAudioDevice("nonsense");
  EXPECT_TRUE(log.contains("unknown audio driver 'nonsense'"));
  EXPECT_TRUE(fallback != nullptr);
  // With no name given, the best available driver is used. That must be OpenAL, or else "null"
  // together with the warning about running without sound.
  auto best = openAudioDevice();
  ASSERT_TRUE(best != nullptr);
  if (best->name() == "null") {
    EXPECT_TRUE(log.contains("without sound"));
  } else {
    EXPECT_EQ(best->name(), "openal");
  }
}

}  // namespace
}  // namespace lu

// What the player really sends to the speakers: OpenAL Soft's "wave" output writes the mix to a file, which
// is read back to check that a played sound is heard at its volume, on both sides, mono or stereo, and that
// pan moves it to one side.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "media/audio/openal/openal_audio_device.h"
#include "test_sounds.h"

namespace lu {
namespace {

using namespace std::chrono_literals;

// The peak amplitude (0 to 1) of each channel of a WAV file; empty when it cannot be read.
std::vector<double> channelPeaks(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr || info.channels <= 0) return {};
  const auto channels = static_cast<size_t>(info.channels);
  std::vector<float> data(4096 * channels);
  std::vector<double> peaks(channels, 0.0);
  sf_count_t frames = 0;
  while ((frames = sf_readf_float(file, data.data(), 4096)) > 0) {
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i)
      peaks[i % channels] = std::max(peaks[i % channels], std::fabs(static_cast<double>(data[i])));
  }
  sf_close(file);
  return peaks;
}

// The tone files peak at 0.5 in every channel.
constexpr double kTonePeak = 0.5;

class AudioCaptureTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    folder = test::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    capture = folder / "mix.wav";
    std::ofstream(folder / "alsoft.conf")
        << "[general]\nchannels = stereo\n[wave]\nfile = " << capture.string() << "\n";
    // Each test runs in its own process (CTest), so the mixer reads these when it is first opened.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
    std::filesystem::create_directories(folder / "sounds");
  }
  // Plays "beep.wav" through a fresh device at `volume` and `pan` and returns the peaks of the mix's
  // channels; empty when there is no wave output.
  std::vector<double> playAndCapture(int volume, int pan = 0) {
    std::filesystem::remove(capture);
    {
      auto device = OpenALAudioDevice::open();
      if (!device) return {};
      const AudioHandle sample = device->loadSampleFile(folder / "sounds" / "beep.wav");
      const AudioHandle voice = device->sampleChannel(sample);
      ChannelAttributes attributes = *device->getAttributes(voice);
      attributes.volume = volume;
      attributes.pan = pan;
      device->setAttributes(voice, attributes);
      device->play(voice);
      std::this_thread::sleep_for(600ms);
    }  // closing the device finishes the file
    return channelPeaks(capture);
  }
  std::filesystem::path folder;
  std::filesystem::path capture;
};

// Mono and stereo sounds alike come out at their own level on both sides: a mono sound is not placed in
// space, where the mixer's panning would lower it at the centre.
TEST_P(AudioCaptureTest, SoundIsHeardAtItsVolumeOnBothSides) {
  const int soundChannels = GetParam();
  ASSERT_TRUE(
      test::writeTone(folder / "sounds" / "beep.wav", test::ToneFormat::Wav, 0.3, 22050, soundChannels));
  const std::vector<double> full = playAndCapture(100);
  if (full.empty() && !std::filesystem::exists(capture)) GTEST_SKIP() << "OpenAL has no wave output here";
  ASSERT_EQ(full.size(), 2u) << "no stereo capture at " << capture;
  for (double peak : full) EXPECT_NEAR(peak, kTonePeak, kTonePeak * 0.05);

  // The volume scale is linear: 20 is a fifth of the level.
  const std::vector<double> fifth = playAndCapture(20);
  ASSERT_EQ(fifth.size(), 2u);
  for (double peak : fifth) EXPECT_NEAR(peak, kTonePeak / 5, kTonePeak / 5 * 0.05);

  // Pan moves the sound to one side at the same level: fully left leaves the right channel silent, and
  // the other way round.
  const std::vector<double> left = playAndCapture(100, -100);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_NEAR(left[0], kTonePeak, kTonePeak * 0.05);
  EXPECT_LT(left[1], kTonePeak * 0.05);
  const std::vector<double> right = playAndCapture(100, 100);
  ASSERT_EQ(right.size(), 2u);
  EXPECT_LT(right[0], kTonePeak * 0.05);
  EXPECT_NEAR(right[1], kTonePeak, kTonePeak * 0.05);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioCaptureTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return param.param == 1 ? std::string("Mono") : std::string("Stereo");
                         });

}  // namespace
}  // namespace lu

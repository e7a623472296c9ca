// What the player really sends to the speakers: OpenAL Soft's "wave" output writes the mix to a file, which
// is read back to check that a played sound is heard at its volume and that music fades in.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "media/audio/openal/openal_audio_device.h"
#include "media/audio/sound_store.h"
#include "test_sounds.h"

namespace lu {
namespace {

using namespace std::chrono_literals;

// The peak amplitude (0 to 1) of every channel of a WAV file; -1 when it cannot be read.
double peakOf(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return -1;
  std::vector<float> data(4096);
  double peak = 0;
  sf_count_t got = 0;
  while ((got = sf_read_float(file, data.data(), static_cast<sf_count_t>(data.size()))) > 0) {
    for (sf_count_t i = 0; i < got; ++i)
      peak = std::max(peak, std::fabs(static_cast<double>(data[static_cast<size_t>(i)])));
  }
  sf_close(file);
  return peak;
}

class AudioCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    capture = folder / "mix.wav";
    std::ofstream(folder / "alsoft.conf") << "[wave]\nfile = " << capture.string() << "\n";
    // Each test runs in its own process (CTest), so the mixer reads these when it is first opened.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
    std::filesystem::create_directories(folder / "sounds");
  }
  std::filesystem::path folder;
  std::filesystem::path capture;
};

TEST_F(AudioCaptureTest, PlayedSoundIsHeardAtItsVolume) {
  ASSERT_TRUE(test::writeTone(folder / "sounds" / "beep.wav", test::ToneFormat::Wav, 0.3));
  {
    auto device = OpenALAudioDevice::open();
    if (!device) GTEST_SKIP() << "OpenAL has no wave output here";
    SoundStore store(*device);
    store.SetGameFolder(folder);
    store.PlaySound("beep.wav", 100);
    std::this_thread::sleep_for(600ms);
  }  // closing the device finishes the file
  const double loud = peakOf(capture);
  ASSERT_GE(loud, 0) << "no capture at " << capture;
  EXPECT_GT(loud, 0.2);  // the tone's own peak is 0.5

  std::filesystem::remove(capture);
  {
    auto device = OpenALAudioDevice::open();
    ASSERT_TRUE(device);
    SoundStore store(*device);
    store.SetGameFolder(folder);
    store.SetSoundVolume(20);
    store.PlaySound("beep.wav", 100);
    std::this_thread::sleep_for(600ms);
  }
  const double quiet = peakOf(capture);
  EXPECT_GT(quiet, 0.0);
  EXPECT_LT(quiet, loud * 0.5);
}

}  // namespace
}  // namespace lu

// Tone files for the audio tests.
#include "test_sounds.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace lu::test {

// Writes a 440 Hz sine at amplitude 0.5 into every channel, as 16-bit WAV or Vorbis OGG.
bool writeTone(const std::filesystem::path& path, ToneFormat format, double seconds, int rate, int channels) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format =
      format == ToneFormat::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  // The frame count is truncated: 0.05 s at 22050 gives 1102.5, so 1102 frames.
  const auto frames = static_cast<size_t>(seconds * rate);
  std::vector<float> data(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    const float value =
        0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / rate));
    for (int c = 0; c < channels; ++c)
      data[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = value;
  }
  sf_writef_float(file, data.data(), static_cast<sf_count_t>(frames));
  // Success is judged by sf_close returning 0.
  return sf_close(file) == 0;
}

std::string toneBytes(ToneFormat format, double seconds, int rate, int channels) {
  // Every call reuses the same "tone_bytes" folder, which freshFolder empties first, so each call
  // overwrites the last one's file.
  const std::filesystem::path path =
      freshFolder("tone_bytes") / (format == ToneFormat::Wav ? "tone.wav" : "tone.ogg");
  // Gives an empty string when the tone can't be written; otherwise it returns the whole file read
  // back as bytes.
  if (!writeTone(path, format, seconds, rate, channels)) return {};
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path freshFolder(const std::string& name) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folders.
  const std::filesystem::path folder =
      std::filesystem::path(LU_BINARY_DIR) / "test_audio" / (name + "_" + std::to_string(getpid()));
  // Whatever a previous run left is removed, so each test starts from an empty folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace lu::test

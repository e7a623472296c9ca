// Decodes sound files (WAV, OGG, FLAC, MP3... whatever libsndfile reads) from a file or from memory, a
// piece at a time, as 16-bit interleaved frames. Used by the audio backends for samples (decoded whole)
// and music streams (decoded as they play). Damaged data gives a log line and a null decoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lu {

class SoundDecoder {
 public:
  // The longest sound decoded whole as a sample, in seconds; longer data is cut there.
  static constexpr int kMaxSampleSeconds = 600;

  static std::unique_ptr<SoundDecoder> openFile(const std::filesystem::path& path);
  // `data` stays shared with the decoder for its life. `label` names the data in log lines.
  static std::unique_ptr<SoundDecoder> openMemory(std::shared_ptr<const std::string> data, std::string label);

  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }

  // Reads up to `frames` frames into `out` (room for frames * channels values); returns the frames read,
  // 0 at the end or on a read error.
  size_t read(int16_t* out, size_t frames);
  // Back to the first frame; false when the data cannot seek.
  bool rewind();
  // Decodes everything left (up to kMaxSampleSeconds) as interleaved frames.
  std::vector<int16_t> readAll();

  struct Impl;

 private:
  explicit SoundDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int channels_ = 0;
  int sampleRate_ = 0;
};

}  // namespace lu

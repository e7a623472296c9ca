// Small sound files made with libsndfile for the audio tests: a sine tone as WAV or OGG, on disk or as bytes.
#pragma once

#include <filesystem>
#include <string>

namespace lu::test {

enum class ToneFormat { Wav, Ogg };

// Writes a 440 Hz tone of `seconds` at `rate` Hz; false when libsndfile cannot write it.
bool writeTone(const std::filesystem::path& path, ToneFormat format, double seconds, int rate = 22050,
               int channels = 1);
// The same tone as the bytes of a file.
std::string toneBytes(ToneFormat format, double seconds, int rate = 22050, int channels = 1);

// A fresh empty folder under the build tree for one test.
std::filesystem::path freshFolder(const std::string& name);

}  // namespace lu::test

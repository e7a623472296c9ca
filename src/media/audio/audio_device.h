// The audio output seen by the rest of the player: samples with a few simultaneous voices, looping music
// streams from a file or from memory, per-channel attributes on the 0 to 100 volume scale, and pause and
// resume of all output. The media store's sound side drives it; backends (OpenAL, null) implement it.
// Every call comes from the main thread; a handle of 0 means none and every call accepts it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lu {

using AudioHandle = uint32_t;

struct ChannelAttributes {
  int frequency = 44100;  // playback rate in Hz; the sound's own rate until changed
  int volume = 100;       // 0 to 100
  int pan = 0;            // -100 (left) to 100 (right)
};

class AudioDevice {
 public:
  // How many playbacks of one sample may sound at once; a further one restarts the longest-playing.
  static constexpr int kSampleVoices = 3;

  virtual ~AudioDevice() = default;

  // The backend's name in the driver table ("openal", "null").
  virtual std::string_view name() const = 0;

  // Loads a whole sound as a sample; 0 when the data is missing or not a sound.
  virtual AudioHandle loadSampleFile(const std::filesystem::path& path) = 0;
  virtual AudioHandle loadSampleMemory(std::string_view data) = 0;
  // A channel to play the sample on: an idle voice, else the one that has played longest.
  virtual AudioHandle sampleChannel(AudioHandle sample) = 0;

  // Creates a looping stream decoded a piece at a time; 0 when the data is not a sound. The memory stays
  // shared with the stream for its life.
  virtual AudioHandle createStreamFile(const std::filesystem::path& path) = 0;
  virtual AudioHandle createStreamMemory(std::shared_ptr<const std::string> data) = 0;

  // Channel operations, for sample voices and streams alike.
  virtual std::optional<ChannelAttributes> getAttributes(AudioHandle channel) = 0;
  // Values out of range are clamped; false for an unknown channel.
  virtual bool setAttributes(AudioHandle channel, const ChannelAttributes& attributes) = 0;
  // Plays from the beginning.
  virtual bool play(AudioHandle channel) = 0;
  // True from play until stop (or, for a sample voice, until its sound ends); a paused output does not
  // change it.
  virtual bool isPlaying(AudioHandle channel) = 0;
  virtual void stop(AudioHandle channel) = 0;

  // Pauses and resumes all output; channels keep their state and position.
  virtual void pauseOutput() = 0;
  virtual void resumeOutput() = 0;
  virtual bool outputPaused() const = 0;
};

// Clamps attribute values into their documented ranges.
ChannelAttributes clampAttributes(const ChannelAttributes& attributes);

}  // namespace lu

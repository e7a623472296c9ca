// The audio backend used when there is no output device or sound is switched off: it plays nothing but
// keeps every state a caller can observe (which sounds loaded, voices, attributes, what is playing, pause),
// so the media store behaves the same and its arithmetic can be checked without a device. Sounds are still
// decoded far enough to tell a real sound from a damaged or missing one.
#pragma once

#include <map>
#include <vector>

#include "media/audio/audio_device.h"

namespace lu {

class NullAudioDevice final : public AudioDevice {
 public:
  std::string_view name() const override { return "null"; }

  AudioHandle loadSampleFile(const std::filesystem::path& path) override;
  AudioHandle loadSampleMemory(std::string_view data) override;
  AudioHandle sampleChannel(AudioHandle sample) override;
  AudioHandle createStreamFile(const std::filesystem::path& path) override;
  AudioHandle createStreamMemory(std::shared_ptr<const std::string> data) override;
  std::optional<ChannelAttributes> getAttributes(AudioHandle channel) override;
  bool setAttributes(AudioHandle channel, const ChannelAttributes& attributes) override;
  bool play(AudioHandle channel) override;
  bool isPlaying(AudioHandle channel) override;
  void stop(AudioHandle channel) override;
  void pauseOutput() override { paused_ = true; }
  void resumeOutput() override { paused_ = false; }
  bool outputPaused() const override { return paused_; }

  // How many samples and streams were created (loads that failed are not counted).
  int samplesLoaded() const { return static_cast<int>(samples_.size()); }
  int streamsCreated() const { return streamsCreated_; }
  // How many times `channel` was started.
  int playCount(AudioHandle channel) const;

 private:
  struct Channel {
    ChannelAttributes attributes;
    bool playing = false;
    uint64_t startSerial = 0;
    int plays = 0;
    std::shared_ptr<const std::string> memory;  // a memory stream's data, kept for its life
  };

  AudioHandle addSample(int sampleRate);
  AudioHandle addChannel(int sampleRate);

  std::map<AudioHandle, Channel> channels_;
  std::map<AudioHandle, std::vector<AudioHandle>> samples_;  // sample -> its voices
  AudioHandle nextHandle_ = 1;
  uint64_t startSerial_ = 0;
  int streamsCreated_ = 0;
  bool paused_ = false;
};

}  // namespace lu

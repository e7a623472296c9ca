// A test double for the sound store: a null audio backend that also records what the store asked of it
// (loads, the channels it played), so tests can see which sound went where.
#pragma once

#include <vector>

#include "media/audio/null_audio_device.h"

namespace lu::test {

// Forwards every call to a NullAudioDevice and counts loads. A memory load raises memoryLoads as
// well as sampleLoads or streamLoads, so one memory sample raises two counters.
class RecordingAudioDevice final : public AudioDevice {
 public:
  std::string_view name() const override { return "recording"; }
  AudioHandle loadSampleFile(const std::filesystem::path& path) override {
    ++sampleLoads;
    return inner.loadSampleFile(path);
  }
  AudioHandle loadSampleMemory(std::string_view data) override {
    ++sampleLoads;
    ++memoryLoads;
    return inner.loadSampleMemory(data);
  }
  AudioHandle sampleChannel(AudioHandle sample) override { return inner.sampleChannel(sample); }
  AudioHandle createStreamFile(const std::filesystem::path& path) override {
    ++streamLoads;
    return inner.createStreamFile(path);
  }
  AudioHandle createStreamMemory(std::shared_ptr<const std::string> data) override {
    ++streamLoads;
    ++memoryLoads;
    return inner.createStreamMemory(std::move(data));
  }
  std::optional<ChannelAttributes> getAttributes(AudioHandle channel) override {
    return inner.getAttributes(channel);
  }
  bool setAttributes(AudioHandle channel, const ChannelAttributes& attributes) override {
    return inner.setAttributes(channel, attributes);
  }
  bool play(AudioHandle channel) override {
    // The channel is recorded before it is forwarded, so a play that fails, for example on handle
    // 0, still appears in played.
    played.push_back(channel);
    return inner.play(channel);
  }
  bool isPlaying(AudioHandle channel) override { return inner.isPlaying(channel); }
  void stop(AudioHandle channel) override { inner.stop(channel); }
  void pauseOutput() override { inner.pauseOutput(); }
  void resumeOutput() override { inner.resumeOutput(); }
  bool outputPaused() const override { return inner.outputPaused(); }

  // Gives -1 for a channel the inner device doesn't know, so the caller can tell it apart from a
  // real volume of 0.
  int volumeOf(AudioHandle channel) {
    auto attributes = inner.getAttributes(channel);
    return attributes ? attributes->volume : -1;
  }

  // The inner device and the counters are public so that tests can read them and call the inner
  // device directly.
  NullAudioDevice inner;
  int sampleLoads = 0;
  int streamLoads = 0;
  int memoryLoads = 0;
  std::vector<AudioHandle> played;
};

}  // namespace lu::test

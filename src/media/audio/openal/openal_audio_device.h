// The audio backend on OpenAL Soft: samples decoded whole into one buffer each and played on up to three
// sources per sample; music streamed through a source with a few queued buffers that a small feeder thread
// refills from the decoder (file or archive memory), looping at the end. Chosen by the driver table.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "media/audio/audio_device.h"

namespace lu {

class OpenALAudioDevice final : public AudioDevice {
 public:
  // Opens the default output; null (with a log line) when there is none.
  static std::unique_ptr<OpenALAudioDevice> open();
  ~OpenALAudioDevice() override;

  std::string_view name() const override { return "openal"; }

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
  void pauseOutput() override;
  void resumeOutput() override;
  bool outputPaused() const override;

  // Frames of the current buffer played so far on `channel` (for diagnostics and tests); -1 when unknown.
  long playbackOffset(AudioHandle channel);

  struct Impl;

 private:
  explicit OpenALAudioDevice(std::unique_ptr<Impl> impl);
  void feedStreams();

  std::unique_ptr<Impl> impl_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool quitting_ = false;
  std::thread feeder_;
};

}  // namespace lu

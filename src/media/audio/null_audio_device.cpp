// The null audio backend: state without sound.
#include "media/audio/null_audio_device.h"

#include "media/audio/sound_decoder.h"
#include "media/audio/voice_pool.h"

namespace lu {

// Channels and samples draw handles from the one counter; a new channel starts at default volume
// and pan, with the given rate as its frequency.
AudioHandle NullAudioDevice::addChannel(int sampleRate) {
  const AudioHandle handle = nextHandle_++;
  Channel& channel = channels_[handle];
  channel.attributes.frequency = sampleRate;
  return handle;
}

// The sample's handle is taken before its voices', so with the counter at 5 the sample is 5 and
// its voices are 6, 7 and 8.
AudioHandle NullAudioDevice::addSample(int sampleRate) {
  const AudioHandle sample = nextHandle_++;
  std::vector<AudioHandle>& voices = samples_[sample];
  for (int i = 0; i < kSampleVoices; ++i) voices.push_back(addChannel(sampleRate));
  return sample;
}

AudioHandle NullAudioDevice::loadSampleFile(const std::filesystem::path& path) {
  // The decoder only checks that the data is a sound and supplies its rate; it goes out of scope
  // here.
  auto decoder = SoundDecoder::openFile(path);
  return decoder ? addSample(decoder->sampleRate()) : 0;
}

AudioHandle NullAudioDevice::loadSampleMemory(std::string_view data) {
  auto decoder = SoundDecoder::openMemory(std::make_shared<const std::string>(data), "sample in memory");
  return decoder ? addSample(decoder->sampleRate()) : 0;
}

AudioHandle NullAudioDevice::sampleChannel(AudioHandle sample) {
  auto found = samples_.find(sample);
  if (found == samples_.end()) return 0;
  std::vector<VoiceState> states;
  for (AudioHandle voice : found->second) {
    // at() finds every voice, because addSample creates each voice's channel together with the
    // sample.
    const Channel& channel = channels_.at(voice);
    states.push_back({channel.playing, channel.startSerial});
  }
  const int index = pickVoice(states);
  return index < 0 ? 0 : found->second[static_cast<size_t>(index)];
}

AudioHandle NullAudioDevice::createStreamFile(const std::filesystem::path& path) {
  auto decoder = SoundDecoder::openFile(path);
  if (!decoder) return 0;
  // The stream is an ordinary channel with no entry in samples_, so sampleChannel returns 0 for
  // its handle.
  ++streamsCreated_;
  return addChannel(decoder->sampleRate());
}

AudioHandle NullAudioDevice::createStreamMemory(std::shared_ptr<const std::string> data) {
  auto decoder = SoundDecoder::openMemory(data, "music in memory");
  if (!decoder) return 0;
  ++streamsCreated_;
  const AudioHandle handle = addChannel(decoder->sampleRate());
  // Keeps the shared data alive for as long as the channel exists.
  channels_[handle].memory = std::move(data);
  return handle;
}

std::optional<ChannelAttributes> NullAudioDevice::getAttributes(AudioHandle channel) {
  auto found = channels_.find(channel);
  if (found == channels_.end()) return std::nullopt;
  return found->second.attributes;
}

bool NullAudioDevice::setAttributes(AudioHandle channel, const ChannelAttributes& attributes) {
  auto found = channels_.find(channel);
  if (found == channels_.end()) return false;
  // Clamped on the way in: a volume of 150 is stored as 100, a frequency of 50 as 100.
  found->second.attributes = clampAttributes(attributes);
  return true;
}

bool NullAudioDevice::play(AudioHandle channel) {
  auto found = channels_.find(channel);
  if (found == channels_.end()) return false;
  // Nothing sounds, so nothing ends on its own: a started channel plays until it is stopped.
  found->second.playing = true;
  // A rising serial across all channels records start order, which sampleChannel passes to
  // pickVoice.
  found->second.startSerial = ++startSerial_;
  ++found->second.plays;
  return true;
}

bool NullAudioDevice::isPlaying(AudioHandle channel) {
  auto found = channels_.find(channel);
  return found != channels_.end() && found->second.playing;
}

void NullAudioDevice::stop(AudioHandle channel) {
  auto found = channels_.find(channel);
  // Stopping clears only the flag; the start serial and play count stay as they were.
  if (found != channels_.end()) found->second.playing = false;
}

int NullAudioDevice::playCount(AudioHandle channel) const {
  auto found = channels_.find(channel);
  // Counts every play since the channel was created; stop does not reset it.
  return found == channels_.end() ? 0 : found->second.plays;
}

}  // namespace lu

// OpenAL Soft calls behind the audio interface. One mutex guards all OpenAL use, shared by the main thread
// and the stream feeder thread.
#include "media/audio/openal/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "base/log.h"
#include "media/audio/sound_decoder.h"
#include "media/audio/voice_pool.h"

namespace lu {

namespace {

constexpr size_t kStreamBuffers = 4;
constexpr size_t kStreamBufferFrames = 8192;  // about 0.19 s at 44.1 kHz; four of them ride out a slow frame
constexpr auto kFeedInterval = std::chrono::milliseconds(20);

// Every sound is handed to the mixer as stereo. A mono buffer would be placed in space, and OpenAL Soft's
// panning lowers such a source at the centre (about 4.5 dB on a stereo output); the game expects a mono
// sound at its full level on both sides, as a stereo one is.
constexpr int kOutputChannels = 2;
constexpr ALenum kOutputFormat = AL_FORMAT_STEREO16;
constexpr float kStereoHalfAngle = 0.5235988f;  // 30 degrees: the mixer's own angle of each stereo channel

// Widens interleaved frames of `channels` channels to stereo: mono is copied to both sides, the first two
// channels of anything wider are kept.
void widenToStereo(const int16_t* in, size_t frames, int channels, int16_t* out) {
  const auto width = static_cast<size_t>(channels);
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] = in[i * width];
    out[2 * i + 1] = in[i * width + (width > 1 ? 1 : 0)];
  }
}

struct Stream {
  std::unique_ptr<SoundDecoder> decoder;
  std::array<ALuint, kStreamBuffers> buffers{};
  bool wanted = false;           // playing as far as the caller knows; an underrun restarts the source
  std::vector<int16_t> scratch;  // decoded frames in the sound's own channels
  std::vector<int16_t> stereo;   // the same frames widened to stereo
};

struct Channel {
  ALuint source = 0;
  ALuint buffer = 0;  // a sample voice's sound (owned by the sample)
  int nativeRate = 44100;
  ChannelAttributes attributes;
  uint64_t startSerial = 0;
  std::unique_ptr<Stream> stream;
};

struct Sample {
  ALuint buffer = 0;
  std::vector<AudioHandle> voices;
};

}  // namespace

struct OpenALAudioDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCDEVICEPAUSESOFT devicePause = nullptr;
  LPALCDEVICERESUMESOFT deviceResume = nullptr;
  bool paused = false;
  std::vector<ALuint> pausedSources;  // without the pause extension, the sources paused one by one
  std::map<AudioHandle, Channel> channels;
  std::map<AudioHandle, Sample> samples;
  AudioHandle nextHandle = 1;
  uint64_t startSerial = 0;
  bool sourceLimitLogged = false;
  bool stereoAngles = false;  // AL_EXT_STEREO_ANGLES: pan is applied through it

  ~Impl() {
    for (auto& [handle, channel] : channels) {
      if (channel.source != 0) {
        alSourceStop(channel.source);
        alSourcei(channel.source, AL_BUFFER, 0);
        alDeleteSources(1, &channel.source);
      }
      if (channel.stream) alDeleteBuffers(kStreamBuffers, channel.stream->buffers.data());
    }
    for (auto& [handle, sample] : samples) alDeleteBuffers(1, &sample.buffer);
    alcMakeContextCurrent(nullptr);
    if (context != nullptr) alcDestroyContext(context);
    if (device != nullptr) alcCloseDevice(device);
  }

  Channel* findChannel(AudioHandle handle) {
    auto found = channels.find(handle);
    return found == channels.end() ? nullptr : &found->second;
  }

  ALint sourceState(const Channel& channel) const {
    if (channel.source == 0) return AL_INITIAL;
    ALint state = AL_INITIAL;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    return state;
  }

  bool playing(const Channel& channel) const {
    if (channel.stream) return channel.stream->wanted;
    const ALint state = sourceState(channel);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  // A new source, or one taken from a sample voice that has finished: a game may cache more sounds than
  // the mixer has sources, but only a few play at once.
  ALuint acquireSource() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR && source != 0) return source;
    for (auto& [handle, channel] : channels) {
      if (channel.stream || channel.source == 0 || playing(channel)) continue;
      source = channel.source;
      channel.source = 0;
      alSourcei(source, AL_BUFFER, 0);
      return source;
    }
    if (!sourceLimitLogged) {
      logWarning("audio: every OpenAL source is busy; further sounds are skipped");
      sourceLimitLogged = true;
    }
    return 0;
  }

  void applyAttributes(const Channel& channel) {
    if (channel.source == 0) return;
    const ChannelAttributes& a = channel.attributes;
    const float pan = stereoAngles ? static_cast<float>(a.pan) / 100.0f : 0.0f;
    // Pan swings the far channel over to the near side (angles grow to the left): at -100 both channels
    // come from the left, at 0 each keeps its own side. The two then add up on the near side, so the gain
    // is lowered to match: a sound panned fully left is as loud on the left as it was centred.
    const float gain = static_cast<float>(a.volume) / 100.0f / (1.0f + std::fabs(pan));
    alSourcef(channel.source, AL_GAIN, gain);
    alSourcef(channel.source, AL_PITCH,
              static_cast<float>(a.frequency) / static_cast<float>(channel.nativeRate));
    if (stereoAngles) {
      const ALfloat angles[2] = {kStereoHalfAngle - 2 * kStereoHalfAngle * std::max(pan, 0.0f),
                                 -kStereoHalfAngle + 2 * kStereoHalfAngle * std::max(-pan, 0.0f)};
      alSourcefv(channel.source, AL_STEREO_ANGLES, angles);
    }
  }

  AudioHandle addChannel(int rate) {
    const AudioHandle handle = nextHandle++;
    Channel& channel = channels[handle];
    channel.nativeRate = rate;
    channel.attributes.frequency = rate;
    return handle;
  }

  AudioHandle addSample(SoundDecoder& decoder, const std::string& label) {
    const std::vector<int16_t> pcm = decoder.readAll();
    if (pcm.empty()) {
      logWarning(strFormat("audio: '%s' holds no sound", label.c_str()));
      return 0;
    }
    const size_t frames = pcm.size() / static_cast<size_t>(decoder.channels());
    std::vector<int16_t> stereo(frames * kOutputChannels);
    widenToStereo(pcm.data(), frames, decoder.channels(), stereo.data());
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, kOutputFormat, stereo.data(), static_cast<ALsizei>(stereo.size() * sizeof(int16_t)),
                 decoder.sampleRate());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
      logWarning(
          strFormat("audio: OpenAL refused '%s' (error 0x%x)", label.c_str(), static_cast<unsigned>(error)));
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    const AudioHandle handle = nextHandle++;
    Sample& sample = samples[handle];
    sample.buffer = buffer;
    for (int i = 0; i < kSampleVoices; ++i) {
      const AudioHandle voice = addChannel(decoder.sampleRate());
      channels[voice].buffer = buffer;
      sample.voices.push_back(voice);
    }
    return handle;
  }

  AudioHandle addStream(std::unique_ptr<SoundDecoder> decoder) {
    const ALuint source = acquireSource();
    if (source == 0) return 0;
    auto stream = std::make_unique<Stream>();
    alGenBuffers(kStreamBuffers, stream->buffers.data());
    stream->scratch.resize(kStreamBufferFrames * static_cast<size_t>(decoder->channels()));
    stream->stereo.resize(kStreamBufferFrames * kOutputChannels);
    const AudioHandle handle = addChannel(decoder->sampleRate());
    stream->decoder = std::move(decoder);
    Channel& channel = channels[handle];
    channel.source = source;
    channel.stream = std::move(stream);
    applyAttributes(channel);
    return handle;
  }

  // Fills one buffer from the decoder, going back to the start at the end (music loops); false when the
  // sound gives nothing even from its start.
  static bool fillBuffer(Stream& stream, ALuint buffer) {
    SoundDecoder& decoder = *stream.decoder;
    const auto channelCount = static_cast<size_t>(decoder.channels());
    size_t frames = 0;
    bool rewound = false;
    while (frames < kStreamBufferFrames) {
      const size_t got =
          decoder.read(stream.scratch.data() + frames * channelCount, kStreamBufferFrames - frames);
      frames += got;
      if (got > 0) {
        rewound = false;
        continue;
      }
      if (rewound || !decoder.rewind()) break;
      rewound = true;
    }
    if (frames == 0) return false;
    widenToStereo(stream.scratch.data(), frames, decoder.channels(), stream.stereo.data());
    alBufferData(buffer, kOutputFormat, stream.stereo.data(),
                 static_cast<ALsizei>(frames * kOutputChannels * sizeof(int16_t)), decoder.sampleRate());
    return true;
  }

  void startStream(Channel& channel) {
    Stream& stream = *channel.stream;
    alSourceStop(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    stream.decoder->rewind();
    ALsizei queued = 0;
    for (ALuint buffer : stream.buffers) {
      if (!fillBuffer(stream, buffer)) break;
      alSourceQueueBuffers(channel.source, 1, &buffer);
      ++queued;
    }
    stream.wanted = queued > 0;
    if (stream.wanted) alSourcePlay(channel.source);
  }

  void feed(Channel& channel) {
    Stream& stream = *channel.stream;
    if (!stream.wanted) return;
    ALint processed = 0;
    alGetSourcei(channel.source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(channel.source, 1, &buffer);
      if (fillBuffer(stream, buffer)) alSourceQueueBuffers(channel.source, 1, &buffer);
    }
    ALint queued = 0;
    alGetSourcei(channel.source, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0) {
      stream.wanted = false;  // the decoder gives nothing any more
      return;
    }
    // The feeder fell behind (a long frame): the source ran dry and stopped; carry on.
    if (!paused && sourceState(channel) != AL_PLAYING) alSourcePlay(channel.source);
  }
};

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::open() {
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (impl->device == nullptr) {
    logWarning("audio: no OpenAL output device");
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (impl->context == nullptr || alcMakeContextCurrent(impl->context) == ALC_FALSE) {
    logWarning("audio: cannot create an OpenAL context");
    return nullptr;
  }
  if (alcIsExtensionPresent(impl->device, "ALC_SOFT_pause_device") == ALC_TRUE) {
    impl->devicePause =
        reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(impl->device, "alcDevicePauseSOFT"));
    impl->deviceResume =
        reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(impl->device, "alcDeviceResumeSOFT"));
  }
  impl->stereoAngles = alIsExtensionPresent("AL_EXT_STEREO_ANGLES") == AL_TRUE;
  if (!impl->stereoAngles) logWarning("audio: OpenAL has no stereo angles; pan is ignored");
  return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(std::move(impl)));
}

OpenALAudioDevice::OpenALAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  feeder_ = std::thread([this] { feedStreams(); });
}

OpenALAudioDevice::~OpenALAudioDevice() {
  {
    std::lock_guard lock(mutex_);
    quitting_ = true;
  }
  wake_.notify_all();
  feeder_.join();
}

void OpenALAudioDevice::feedStreams() {
  std::unique_lock lock(mutex_);
  while (!quitting_) {
    wake_.wait_for(lock, kFeedInterval, [this] { return quitting_; });
    if (quitting_) break;
    for (auto& [handle, channel] : impl_->channels) {
      if (channel.stream) impl_->feed(channel);
    }
  }
}

AudioHandle OpenALAudioDevice::loadSampleFile(const std::filesystem::path& path) {
  auto decoder = SoundDecoder::openFile(path);
  if (!decoder) return 0;
  std::lock_guard lock(mutex_);
  return impl_->addSample(*decoder, path.string());
}

AudioHandle OpenALAudioDevice::loadSampleMemory(std::string_view data) {
  auto decoder = SoundDecoder::openMemory(std::make_shared<const std::string>(data), "sample in memory");
  if (!decoder) return 0;
  std::lock_guard lock(mutex_);
  return impl_->addSample(*decoder, "sample in memory");
}

AudioHandle OpenALAudioDevice::sampleChannel(AudioHandle sample) {
  std::lock_guard lock(mutex_);
  auto found = impl_->samples.find(sample);
  if (found == impl_->samples.end()) return 0;
  std::vector<VoiceState> states;
  for (AudioHandle voice : found->second.voices) {
    const Channel& channel = impl_->channels.at(voice);
    states.push_back({impl_->playing(channel), channel.startSerial});
  }
  const int index = pickVoice(states);
  return index < 0 ? 0 : found->second.voices[static_cast<size_t>(index)];
}

AudioHandle OpenALAudioDevice::createStreamFile(const std::filesystem::path& path) {
  auto decoder = SoundDecoder::openFile(path);
  if (!decoder) return 0;
  std::lock_guard lock(mutex_);
  return impl_->addStream(std::move(decoder));
}

AudioHandle OpenALAudioDevice::createStreamMemory(std::shared_ptr<const std::string> data) {
  auto decoder = SoundDecoder::openMemory(std::move(data), "music in memory");
  if (!decoder) return 0;
  std::lock_guard lock(mutex_);
  return impl_->addStream(std::move(decoder));
}

std::optional<ChannelAttributes> OpenALAudioDevice::getAttributes(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  const Channel* found = impl_->findChannel(channel);
  if (found == nullptr) return std::nullopt;
  return found->attributes;
}

bool OpenALAudioDevice::setAttributes(AudioHandle channel, const ChannelAttributes& attributes) {
  std::lock_guard lock(mutex_);
  Channel* found = impl_->findChannel(channel);
  if (found == nullptr) return false;
  found->attributes = clampAttributes(attributes);
  impl_->applyAttributes(*found);
  return true;
}

bool OpenALAudioDevice::play(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  Channel* found = impl_->findChannel(channel);
  if (found == nullptr) return false;
  found->startSerial = ++impl_->startSerial;
  if (found->stream) {
    impl_->startStream(*found);
    return found->stream->wanted;
  }
  if (found->source == 0) {
    found->source = impl_->acquireSource();
    if (found->source == 0) return false;
  }
  alSourceStop(found->source);
  alSourcei(found->source, AL_BUFFER, static_cast<ALint>(found->buffer));
  impl_->applyAttributes(*found);
  alSourcePlay(found->source);
  if (impl_->paused && impl_->devicePause == nullptr) {
    // Without the device pause, a sound started while paused waits for the resume like the others.
    alSourcePause(found->source);
    impl_->pausedSources.push_back(found->source);
  }
  return true;
}

bool OpenALAudioDevice::isPlaying(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  const Channel* found = impl_->findChannel(channel);
  return found != nullptr && impl_->playing(*found);
}

void OpenALAudioDevice::stop(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  Channel* found = impl_->findChannel(channel);
  if (found == nullptr) return;
  if (found->stream) found->stream->wanted = false;
  if (found->source != 0) alSourceStop(found->source);
}

void OpenALAudioDevice::pauseOutput() {
  std::lock_guard lock(mutex_);
  if (impl_->paused) return;
  impl_->paused = true;
  if (impl_->devicePause != nullptr) {
    impl_->devicePause(impl_->device);
    return;
  }
  for (auto& [handle, channel] : impl_->channels) {
    if (channel.source != 0 && impl_->sourceState(channel) == AL_PLAYING) {
      alSourcePause(channel.source);
      impl_->pausedSources.push_back(channel.source);
    }
  }
}

void OpenALAudioDevice::resumeOutput() {
  std::lock_guard lock(mutex_);
  if (!impl_->paused) return;
  impl_->paused = false;
  if (impl_->deviceResume != nullptr) {
    impl_->deviceResume(impl_->device);
    return;
  }
  for (ALuint source : impl_->pausedSources) alSourcePlay(source);
  impl_->pausedSources.clear();
}

bool OpenALAudioDevice::outputPaused() const {
  std::lock_guard lock(mutex_);
  return impl_->paused;
}

long OpenALAudioDevice::playbackOffset(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  const Channel* found = impl_->findChannel(channel);
  if (found == nullptr || found->source == 0) return -1;
  ALint offset = 0;
  alGetSourcei(found->source, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

}  // namespace lu

// Sound and music playing of the media store: caches, fallbacks and the fade arithmetic.
#include "media/audio/sound_store.h"

#include <cmath>

#include "base/game_path.h"
#include "base/log.h"
#include "base/rounding.h"
#include "base/text_encoding.h"

namespace lu {

namespace {

constexpr std::string_view kSoundFolder = "sounds\\";

// Adding a step of current / 30 thirty times can stop a hair short of the target in binary floating point;
// within this distance the fade counts as arrived, so fades take exactly 60 and 30 steps.
constexpr double kFadeTolerance = 1e-9;

}  // namespace

std::string soundKey(std::string_view name) { return cp1251UpperCase(name); }

std::string oggAlternative(const std::string& key) {
  const size_t keep = key.size() >= 3 ? key.size() - 3 : 0;
  return key.substr(0, keep) + "OGG";
}

SoundStore::SoundStore(AudioDevice& device) : device_(device) {}

std::optional<AudioHandle> SoundStore::cachedSample(const std::string& key,
                                                    const std::string& alternative) const {
  // A real sound wins over a cached miss, so that a name missing with its own extension keeps playing its
  // "OGG" fallback on every call, not only on the first.
  std::optional<AudioHandle> found;
  for (const CachedSample& entry : samples_) {
    if (entry.key != key && entry.key != alternative) continue;
    if (entry.sample != 0) return entry.sample;
    found = 0;
  }
  return found;
}

MusicRecord* SoundStore::cachedMusic(const std::string& key, const std::string& alternative) {
  MusicRecord* found = nullptr;
  for (MusicRecord& record : music_) {
    if (record.key != key && record.key != alternative) continue;
    if (record.stream != 0) return &record;
    if (found == nullptr) found = &record;
  }
  return found;
}

const MusicRecord* SoundStore::FindMusic(std::string_view name) const {
  const std::string key = soundKey(name);
  for (const MusicRecord& record : music_) {
    if (record.key == key) return &record;
  }
  return nullptr;
}

AudioHandle SoundStore::loadSound(const std::string& key, SoundKind kind) {
  const std::string gamePath = std::string(kSoundFolder) + key;
  AudioHandle handle = 0;
  if (auto path = resolveGamePath(gamePath, gameFolder_); path && std::filesystem::is_regular_file(*path)) {
    handle = kind == SoundKind::Sample ? device_.loadSampleFile(*path) : device_.createStreamFile(*path);
  } else if (archive_) {
    if (std::optional<std::string> record = archive_(gamePath)) {
      if (kind == SoundKind::Sample) {
        handle = device_.loadSampleMemory(*record);  // the sample keeps its own decoded copy
      } else {
        handle = device_.createStreamMemory(std::make_shared<const std::string>(std::move(*record)));
      }
    }
  }
  if (onLoaded_) onLoaded_();
  return handle;
}

AudioHandle SoundStore::loadSample(const std::string& key) {
  const AudioHandle sample = loadSound(key, SoundKind::Sample);
  samples_.push_back({key, sample});
  return sample;
}

AudioHandle SoundStore::loadMusic(const std::string& key) {
  const AudioHandle stream = loadSound(key, SoundKind::Music);
  music_.push_back({key, stream, 0.0, 0.0, 0.0});
  return stream;
}

void SoundStore::setVolume(AudioHandle channel, int volume) {
  // Read all attributes and write them back so that frequency and pan are kept.
  std::optional<ChannelAttributes> attributes = device_.getAttributes(channel);
  if (!attributes) return;
  attributes->volume = volume;
  device_.setAttributes(channel, *attributes);
}

void SoundStore::PlaySound(std::string_view name, int volume) {
  const std::string key = soundKey(name);
  const std::string alternative = oggAlternative(key);
  AudioHandle sample = 0;
  if (std::optional<AudioHandle> cached = cachedSample(key, alternative)) {
    sample = *cached;
  } else {
    sample = loadSample(key);
    if (sample == 0 && alternative != key) sample = loadSample(alternative);
  }
  if (sample == 0) return;
  const AudioHandle channel = device_.sampleChannel(sample);
  if (channel == 0) return;
  setVolume(channel, soundVolume_ * volume / 100);
  device_.play(channel);
}

void SoundStore::PlayMusic(std::string_view name, int volume) {
  const std::string key = soundKey(name);
  const std::string alternative = oggAlternative(key);
  if (cachedMusic(key, alternative) == nullptr) {
    if (loadMusic(key) == 0 && alternative != key) loadMusic(alternative);
  }
  MusicRecord* record = cachedMusic(key, alternative);
  if (record == nullptr || record->stream == 0) return;
  record->target = volume / 100.0;
  record->step = (record->target - record->current) / kFadeInSteps;
  if (!device_.isPlaying(record->stream)) {
    record->current = 0.0;
    record->target = volume / 100.0;
    record->step = record->target / kFadeInSteps;
    setVolume(record->stream, 0);
    device_.play(record->stream);
  }
}

void SoundStore::FadeOutMusic() {
  for (MusicRecord& record : music_) {
    record.target = 0.0;
    record.step = record.current / -kFadeOutSteps;
    // Already silent (started this very step): with a step of 0 the fade would never arrive and the
    // stream would play on unheard, so it stops now.
    if (record.current <= 0.0 && record.stream != 0) device_.stop(record.stream);
  }
}

void SoundStore::UpdateMusic() {
  for (MusicRecord& record : music_) {
    if (record.stream == 0 || !device_.isPlaying(record.stream)) continue;
    record.current += record.step;
    if ((record.step > 0 && record.current >= record.target - kFadeTolerance) ||
        (record.step < 0 && record.current <= record.target + kFadeTolerance)) {
      record.current = record.target;
      record.step = 0.0;
      if (record.current == 0.0) device_.stop(record.stream);
    }
    setVolume(record.stream, roundHalfEven(musicVolume_ * record.current));
  }
}

void SoundStore::ApplyMusicVolume(int volume) {
  musicVolume_ = volume;
  for (const MusicRecord& record : music_) {
    if (record.stream != 0 && device_.isPlaying(record.stream)) {
      setVolume(record.stream, roundHalfEven(volume * record.current));
      return;
    }
  }
}

}  // namespace lu

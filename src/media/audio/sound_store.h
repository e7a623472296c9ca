// The media store's sound side: finds sounds and music by name in the game's "sounds\" folder or the
// resource archive, caches them (a missing one is looked for once), plays samples at the game's sound
// volume and fades looping music in and out step by step at the game's music volume. The game root, the
// script built-ins and the frame loop call it; it plays through an AudioDevice.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/audio/audio_device.h"

namespace lu {

// Reads a record of the resource archive by name; nullopt when it has none. Kept narrow so the store does
// not depend on the archive's type.
using ArchiveRecordReader = std::function<std::optional<std::string>(std::string_view name)>;

// One music stream and its fade: the three volumes are fractions of the music volume, 0 to 1.
struct MusicRecord {
  std::string key;
  AudioHandle stream = 0;
  double current = 0.0;
  double step = 0.0;
  double target = 0.0;
};

class SoundStore {
 public:
  static constexpr int kFadeInSteps = 60;
  static constexpr int kFadeOutSteps = 30;

  // `device` is not owned and must outlive the store.
  explicit SoundStore(AudioDevice& device);

  // Where sounds and music are looked for after the "sounds\" folder; none by default.
  void SetArchiveReader(ArchiveRecordReader reader) { archive_ = std::move(reader); }
  // Called after each sound or music load (the shell resets the frame timer there: loading takes time).
  void SetOnSoundLoaded(std::function<void()> hook) { onLoaded_ = std::move(hook); }
  // The folder game paths are relative to; the working directory when empty.
  void SetGameFolder(std::filesystem::path folder) { gameFolder_ = std::move(folder); }

  // The root's VOLSND, 0 to 100 (default 100).
  void SetSoundVolume(int volume) { soundVolume_ = volume; }
  int SoundVolume() const { return soundVolume_; }
  // The root's VOLMUZ, 0 to 100 (default 50), used by UpdateMusic.
  void SetMusicVolume(int volume) { musicVolume_ = volume; }
  int MusicVolume() const { return musicVolume_; }
  // VOLMUZ := n: sets the music volume and, at once, the first playing stream's volume to n times its own
  // fade fraction; the other streams follow at their next UpdateMusic.
  void ApplyMusicVolume(int volume);

  // Plays the sound `name` at `volume` percent of the sound volume, from the start.
  void PlaySound(std::string_view name, int volume);
  // Starts the looping music `name`, fading in to `volume` percent over 60 process steps, or moves a playing
  // one to the new volume over 60 steps.
  void PlayMusic(std::string_view name, int volume);
  // Fades every music out over 30 process steps; each stops when silent.
  void FadeOutMusic();
  // One process step of every playing music's fade.
  void UpdateMusic();

  // Window deactivation and activation.
  void PauseAll() { device_.pauseOutput(); }
  void ResumeAll() { device_.resumeOutput(); }

  const std::vector<MusicRecord>& MusicRecords() const { return music_; }
  // The record of a music key (upper-cased name), or null.
  const MusicRecord* FindMusic(std::string_view name) const;
  AudioDevice& Device() { return device_; }
  // Sample cache entries, missing sounds (handle 0) included.
  size_t CachedSampleCount() const { return samples_.size(); }

 private:
  struct CachedSample {
    std::string key;
    AudioHandle sample = 0;
  };
  enum class SoundKind { Sample, Music };

  std::optional<AudioHandle> cachedSample(const std::string& key, const std::string& alternative) const;
  MusicRecord* cachedMusic(const std::string& key, const std::string& alternative);
  AudioHandle loadSample(const std::string& key);
  AudioHandle loadMusic(const std::string& key);
  // Opens "sounds\" + key from the game folder or the archive as a sample or a stream.
  AudioHandle loadSound(const std::string& key, SoundKind kind);
  void setVolume(AudioHandle channel, int volume);

  AudioDevice& device_;
  ArchiveRecordReader archive_;
  std::function<void()> onLoaded_;
  std::filesystem::path gameFolder_;
  int soundVolume_ = 100;
  int musicVolume_ = 50;
  std::vector<CachedSample> samples_;
  std::vector<MusicRecord> music_;
};

// The key of a sound name (upper-cased) and its fallback: the key with its last three characters replaced
// by "OGG".
std::string soundKey(std::string_view name);
std::string oggAlternative(const std::string& key);

}  // namespace lu

// Sound store tests on the null backend: the music fade arithmetic step by step, sample volumes, voice
// stealing, the caches (a missing sound is looked for once), the "OGG" fallback, the archive fallback,
// pause and resume, and damaged sound files.
#include "media/audio/sound_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/log.h"
#include "recording_device.h"
#include "test_sounds.h"

namespace lu {
namespace {

using test::RecordingAudioDevice;
using test::ToneFormat;

// Each test gets a fresh folder with a "sounds" subfolder. The device must stay declared before
// the store: members are constructed in declaration order, so the store receives a device that
// already exists.
class AudioStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = test::freshFolder(name);
    std::filesystem::create_directories(folder / "sounds");
    store.SetGameFolder(folder);
    // Counts each call of the store's load hook; MissingSoundIsLookedForOnlyOnce shows that it
    // also fires for failed lookups.
    store.SetOnSoundLoaded([this] { ++loadHooks; });
  }
  void addSound(const std::string& fileName, ToneFormat format = ToneFormat::Wav, double seconds = 0.1) {
    ASSERT_TRUE(test::writeTone(folder / "sounds" / fileName, format, seconds));
  }
  // Runs UpdateMusic up to each listed step (counted from now) and checks the channel volume there.
  void expectVolumes(AudioHandle stream, std::initializer_list<std::pair<int, int>> stepVolumes,
                     bool stillPlaying = false) {
    // step counts the UpdateMusic calls made inside this call, so the listed steps must rise; a
    // step no larger than the previous one only checks the volume again.
    int step = 0;
    for (const auto& [atStep, volume] : stepVolumes) {
      while (step < atStep) {
        if (stillPlaying) {
          // Checked before every update, so a stream that stops too early fails here with the step
          // it stopped at.
          ASSERT_TRUE(device.isPlaying(stream)) << "stopped early, at step " << step + 1;
        }
        store.UpdateMusic();
        ++step;
      }
      EXPECT_EQ(device.volumeOf(stream), volume) << "step " << atStep;
    }
  }
  AudioHandle streamOf(const std::string& name) {
    const MusicRecord* record = store.FindMusic(name);
    // 0 when the store has no record of the name.
    return record ? record->stream : 0;
  }

  std::filesystem::path folder;
  RecordingAudioDevice device;
  SoundStore store{device};
  int loadHooks = 0;
};

TEST_F(AudioStoreFixture, MusicFadesInOverSixtyStepsThenDownAndOut) {
  addSound("theme.wav");
  store.SetMusicVolume(100);
  store.PlayMusic("theme.wav", 100);
  // Records are keyed in upper case, so "theme.wav" is found as "THEME.WAV".
  const AudioHandle stream = streamOf("THEME.WAV");
  ASSERT_NE(stream, 0u);
  EXPECT_TRUE(device.isPlaying(stream));
  // The stream starts at volume 0 and reaches its target only through UpdateMusic.
  EXPECT_EQ(device.volumeOf(stream), 0);

  // Up: each step adds 1/60 of the full volume (100 * k / 60, worked out by hand at a few steps).
  expectVolumes(stream,
                {{1, 2}, {2, 3}, {3, 5}, {4, 7}, {5, 8}, {6, 10}, {30, 50}, {45, 75}, {59, 98}, {60, 100}});
  // Reaching the target sets step to 0, so further updates hold the volume at 100. Worked values:
  // step 1 gives 100/60 = 1.67, which becomes 2; step 4 gives 6.67, which becomes 7.
  EXPECT_EQ(store.FindMusic("theme.wav")->step, 0.0);
  store.UpdateMusic();
  EXPECT_EQ(device.volumeOf(stream), 100);

  // Playing again at 50 while it plays at full volume lowers it over 60 steps; it does not restart.
  const size_t playsBefore = device.played.size();
  // A different case gives the same key, and playing the same song again fades it from where it is
  // without calling play. Step 6 gives 100 - 50*6/60 = 95.
  store.PlayMusic("THEME.wav", 50);
  EXPECT_EQ(device.played.size(), playsBefore);
  expectVolumes(stream, {{1, 99}, {6, 95}, {12, 90}, {30, 75}, {59, 51}, {60, 50}});  // 100 - 50 * k / 60

  // Fading out takes 30 steps and stops the stream when silent.
  store.FadeOutMusic();
  // Fade-out runs from the current 50 over 30 steps: step 3 gives 50 - 5 = 45, and step 29 gives
  // 1.67, which becomes 2.
  expectVolumes(stream, {{1, 48}, {3, 45}, {15, 25}, {29, 2}}, /*stillPlaying=*/true);  // 50 - 50 * k / 30
  // The 30th step reaches 0, and the stream stops there.
  store.UpdateMusic();
  EXPECT_EQ(device.volumeOf(stream), 0);
  EXPECT_FALSE(device.isPlaying(stream));
}

// The target is music volume times play volume: 50 * 80/100 = 40. The frequency and pan set
// directly on the device survive 60 updates, so UpdateMusic changes only the volume.
TEST_F(AudioStoreFixture, MusicVolumeScalesTheFadeAndKeepsFrequencyAndPan) {
  addSound("theme.wav");
  store.SetMusicVolume(50);
  store.PlayMusic("theme.wav", 80);
  const AudioHandle stream = streamOf("theme.wav");
  ChannelAttributes custom = *device.getAttributes(stream);
  custom.frequency = 30000;
  custom.pan = -40;
  device.setAttributes(stream, custom);
  for (int k = 1; k <= 60; ++k) store.UpdateMusic();
  const ChannelAttributes after = *device.getAttributes(stream);
  EXPECT_EQ(after.volume, 40);  // music volume 50 times 0.8
  EXPECT_EQ(after.frequency, 30000);
  EXPECT_EQ(after.pan, -40);

  // VOLMUZ := 100 takes effect at once on the playing stream.
  store.ApplyMusicVolume(100);
  // ApplyMusicVolume rescales the playing stream at once: 100 * 0.8 = 80.
  EXPECT_EQ(device.volumeOf(stream), 80);
  EXPECT_EQ(store.MusicVolume(), 100);
}

// Halves round to even: 22.5 becomes 22, 23.5 becomes 24 and 20.5 becomes 20.
TEST_F(AudioStoreFixture, MusicVolumeRoundsHalvesToEven) {
  addSound("theme.wav");
  store.SetMusicVolume(45);
  store.PlayMusic("theme.wav", 50);
  const AudioHandle stream = streamOf("theme.wav");
  for (int k = 1; k <= 60; ++k) store.UpdateMusic();
  EXPECT_EQ(device.volumeOf(stream), 22);  // 45 * 0.5 = 22.5
  store.ApplyMusicVolume(47);
  EXPECT_EQ(device.volumeOf(stream), 24);  // 23.5
  store.ApplyMusicVolume(45);
  EXPECT_EQ(device.volumeOf(stream), 22);
  // The new level is checked after the next UpdateMusic: 41 * 0.5 = 20.5, which becomes 20.
  store.SetMusicVolume(41);
  store.UpdateMusic();
  EXPECT_EQ(device.volumeOf(stream), 20);  // 20.5
}

TEST_F(AudioStoreFixture, StoppedMusicIsNotUpdatedAndRestartsFromSilence) {
  addSound("theme.wav");
  store.SetMusicVolume(100);
  store.PlayMusic("theme.wav", 100);
  const AudioHandle stream = streamOf("theme.wav");
  for (int k = 0; k < 10; ++k) store.UpdateMusic();
  // Stopped behind the store's back: the next update leaves current at 10/60, because a stream
  // that isn't playing is not stepped.
  device.stop(stream);
  store.UpdateMusic();
  EXPECT_NEAR(store.FindMusic("theme.wav")->current, 10.0 / 60.0, 1e-9);
  // Playing a stopped stream again restarts it from silence, with current 0 and step equal to the
  // 0.3 target spread over 60 steps.
  store.PlayMusic("theme.wav", 30);
  EXPECT_TRUE(device.isPlaying(stream));
  EXPECT_EQ(store.FindMusic("theme.wav")->current, 0.0);
  EXPECT_NEAR(store.FindMusic("theme.wav")->step, 0.3 / 60.0, 1e-12);
  EXPECT_EQ(device.volumeOf(stream), 0);
}

TEST_F(AudioStoreFixture, FadingOutMusicThatIsStillSilentStopsIt) {
  addSound("theme.wav");
  addSound("other.wav");
  store.PlayMusic("theme.wav", 100);
  store.UpdateMusic();
  // other.wav has had no update yet, so it is still at 0 and the fade-out stops it at once.
  // theme.wav, already audible, still has to fade over 30 steps.
  store.PlayMusic("other.wav", 100);  // started in the same step as the fade: still at volume 0
  store.FadeOutMusic();
  EXPECT_FALSE(device.isPlaying(streamOf("other.wav")));
  EXPECT_TRUE(device.isPlaying(streamOf("theme.wav")));
  for (int k = 0; k < 30; ++k) store.UpdateMusic();
  EXPECT_FALSE(device.isPlaying(streamOf("theme.wav")));
}

struct SoundVolumeCase {
  int soundVolume;
  int volume;
  // Integer division: 33 * 33 / 100 = 10.89, which becomes 10.
  int expected;  // sound volume * volume div 100
};

class AudioSoundVolumeTest : public AudioStoreFixture,
                             public ::testing::WithParamInterface<SoundVolumeCase> {};

TEST_P(AudioSoundVolumeTest, SampleVolumeIsSoundVolumeTimesVolumeDivHundred) {
  addSound("click.wav");
  store.SetSoundVolume(GetParam().soundVolume);
  store.PlaySound("click.wav", GetParam().volume);
  ASSERT_EQ(device.played.size(), 1u);
  EXPECT_EQ(device.volumeOf(device.played.back()), GetParam().expected);
}

// In the last case the volume of 250 is clamped to 100, so 100 * 100 / 100 = 100.
INSTANTIATE_TEST_SUITE_P(Audio, AudioSoundVolumeTest,
                         ::testing::Values(SoundVolumeCase{100, 100, 100}, SoundVolumeCase{80, 50, 40},
                                           SoundVolumeCase{33, 33, 10}, SoundVolumeCase{0, 100, 0},
                                           SoundVolumeCase{100, 250, 100}));  // clamped to the scale

TEST_F(AudioStoreFixture, FourthPlaybackRestartsTheLongestPlayingVoice) {
  addSound("click.wav");
  // Five plays of one sample: three voices, then two steals. After p[0] restarts, p[1] is the
  // longest playing, so the fifth play takes it.
  for (int i = 0; i < 5; ++i) store.PlaySound("click.wav", 100);
  ASSERT_EQ(device.played.size(), 5u);
  const std::vector<AudioHandle>& p = device.played;
  EXPECT_NE(p[0], p[1]);
  EXPECT_NE(p[1], p[2]);
  EXPECT_NE(p[0], p[2]);
  EXPECT_EQ(p[3], p[0]);  // the first voice has played longest
  EXPECT_EQ(p[4], p[1]);
  // All five plays share one cached load.
  EXPECT_EQ(device.sampleLoads, 1);
}

TEST_F(AudioStoreFixture, MissingSoundIsLookedForOnlyOnce) {
  for (int i = 0; i < 3; ++i) store.PlaySound("nothere.wav", 100);
  for (int i = 0; i < 3; ++i) store.PlayMusic("nomusic.mp3", 100);
  EXPECT_TRUE(device.played.empty());
  // Each name was tried once as given and once with the "OGG" ending, on the first call only.
  EXPECT_EQ(device.sampleLoads + device.streamLoads, 0);  // no file: nothing reached the device
  // 4 hooks come from two names, each tried as given and as its "OGG" alternative. Both keys of
  // each name stay cached, which is what stops later calls from looking again.
  EXPECT_EQ(loadHooks, 4);
  EXPECT_EQ(store.CachedSampleCount(), 2u);
  EXPECT_EQ(store.MusicRecords().size(), 2u);
}

TEST_F(AudioStoreFixture, OggFallbackPlaysOnEveryCall) {
  addSound("boom.ogg", ToneFormat::Ogg);
  addSound("song.OGG", ToneFormat::Ogg);
  // boom.wav is absent, so its "OGG" alternative plays. The second call, in another case, maps to
  // the same key and loads nothing new.
  store.PlaySound("boom.wav", 100);
  store.PlaySound("Boom.WAV", 100);
  EXPECT_EQ(device.played.size(), 2u);
  EXPECT_EQ(device.sampleLoads, 1);

  store.SetMusicVolume(100);
  store.PlayMusic("song.mp3", 100);
  // The record is kept under the "OGG" key that was actually found.
  const MusicRecord* record = store.FindMusic("SONG.OGG");
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(device.isPlaying(record->stream));
  store.FadeOutMusic();
  for (int k = 0; k < 30; ++k) store.UpdateMusic();
  EXPECT_FALSE(device.isPlaying(record->stream));
  // After the fade-out has stopped it, playing the mp3 name again reuses the same stream;
  // streamLoads stays at 1.
  store.PlayMusic("song.mp3", 100);
  EXPECT_TRUE(device.isPlaying(record->stream));
  EXPECT_EQ(device.streamLoads, 1);
}

TEST_F(AudioStoreFixture, SoundsComeFromTheArchiveWhenNotOnDisk) {
  std::vector<std::string> asked;
  const std::string tone = test::toneBytes(ToneFormat::Wav, 0.1);
  const std::string music = test::toneBytes(ToneFormat::Ogg, 0.5);
  // The reader is asked for "sounds\\" followed by the upper-case key, and the bytes it returns go
  // through the device's memory loads.
  store.SetArchiveReader([&](std::string_view name) -> std::optional<std::string> {
    asked.emplace_back(name);
    if (name == "sounds\\BELL.WAV") return tone;
    if (name == "sounds\\LOOP.OGG") return music;
    return std::nullopt;
  });
  store.PlaySound("bell.wav", 100);
  store.PlayMusic("loop.ogg", 100);
  EXPECT_EQ(device.played.size(), 2u);
  EXPECT_EQ(device.memoryLoads, 2);
  // Both names are found on the first request, so no "OGG" alternative is asked for.
  EXPECT_EQ(asked, (std::vector<std::string>{"sounds\\BELL.WAV", "sounds\\LOOP.OGG"}));
}

TEST_F(AudioStoreFixture, FilesOnDiskWinOverTheArchive) {
  addSound("bell.wav");
  int archiveReads = 0;
  store.SetArchiveReader([&](std::string_view) -> std::optional<std::string> {
    ++archiveReads;
    return std::nullopt;
  });
  store.PlaySound("BELL.wav", 100);
  // A file on disk is found first, so the reader is never called.
  EXPECT_EQ(archiveReads, 0);
  EXPECT_EQ(device.played.size(), 1u);
}

TEST_F(AudioStoreFixture, DamagedSoundFileIsLoggedAndSkipped) {
  {
    std::ofstream out(folder / "sounds" / "broken.wav", std::ios::binary);
    // A RIFF/WAVE header followed by junk, written in binary mode.
    out << "RIFF\x10\x00\x00\x00WAVEjunkjunkjunk";
  }
  LogCapture log;
  store.PlaySound("broken.wav", 100);
  // The second call is answered from the cache, which is why sampleLoads stays at 1.
  store.PlaySound("broken.wav", 100);
  EXPECT_TRUE(log.contains("broken.wav")) << log.text();
  EXPECT_TRUE(device.played.empty());
  EXPECT_EQ(device.sampleLoads, 1);  // the damaged file, once; its "OGG" fallback does not exist
}

TEST_F(AudioStoreFixture, PauseAndResumeReachTheDeviceAndKeepChannelsPlaying) {
  addSound("theme.wav");
  store.PlayMusic("theme.wav", 100);
  const AudioHandle stream = streamOf("theme.wav");
  // PauseAll pauses the device's output, and the channels are still reported as playing.
  store.PauseAll();
  EXPECT_TRUE(device.outputPaused());
  EXPECT_TRUE(device.isPlaying(stream));
  store.ResumeAll();
  EXPECT_FALSE(device.outputPaused());
  EXPECT_TRUE(device.isPlaying(stream));
}

struct KeyCase {
  const char* name;
  const char* key;
  const char* alternative;
};

class AudioKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AudioKeyTest, KeyAndOggAlternative) {
  // The cases show the key is the name in upper case, and the alternative replaces its last three
  // characters, or the whole name if shorter, with "OGG": "AB" and "" both give "OGG".
  const std::string key = soundKey(GetParam().name);
  EXPECT_EQ(key, GetParam().key);
  EXPECT_EQ(oggAlternative(key), GetParam().alternative);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioKeyTest,
                         ::testing::Values(KeyCase{"click.wav", "CLICK.WAV", "CLICK.OGG"},
                                           KeyCase{"logo1.mp3", "LOGO1.MP3", "LOGO1.OGG"},
                                           KeyCase{"ab", "AB", "OGG"}, KeyCase{"", "", "OGG"},
                                           KeyCase{"music\\a.Ogg", "MUSIC\\A.OGG", "MUSIC\\A.OGG"}));

}  // namespace
}  // namespace lu

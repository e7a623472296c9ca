// GameSession: one game, alive. Owns and wires every service of one game: the element tree (GameRoot), the
// picture store with its image store, the sound store on an audio device, the particle manager on
// "particles.bmp", the font store and resource archive, the frame timer, the random generator, the pool of
// 10 interpreters with the built-ins, and the script binding. Nothing is process-wide: two sessions in one
// process share nothing. The shell hands in the device, canvas and ShellLink; tools and tests leave them out
// (no drawing, null audio, a shell with no window).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/game_folders.h"
#include "base/random.h"
#include "media/archive/resource_archive.h"
#include "media/audio/audio_device.h"
#include "media/audio/sound_store.h"
#include "media/fonts/font_store.h"
#include "media/particles/particle_manager.h"
#include "media/render/image_store.h"
#include "media/store/picture_store.h"
#include "media/timer/frame_timer.h"
#include "runtime/element_binding.h"
#include "runtime/game_root.h"
#include "runtime/script_runner.h"
#include "runtime/shell_link.h"

namespace lu {

class Canvas2D;
class RenderDevice;
class FrameClock;

struct GameSessionSetup {
  // Where game-relative names (pictures, sounds, language files) are found; the working directory when
  // empty. Ignored when `folders` is given.
  std::filesystem::path gameFolder;
  // The game folder and the writable folder that receives the settings, the saved state and "luworks.err"
  // (playerFolders() makes them as the player does). None: both are `gameFolder` (portable), what tools and
  // tests want.
  std::optional<GameFolders> folders;
  RenderDevice* device = nullptr;      // not owned; null: pictures are never turned into textures
  Canvas2D* canvas = nullptr;          // not owned; null: nothing is drawn and there is no particle manager
  ShellLink* shell = nullptr;          // not owned; null: a NullShellLink of the session's own
  std::unique_ptr<AudioDevice> audio;  // null: the null audio device
  FrameClock* clock = nullptr;         // not owned; null: the timer's own clock
  // The seed of the game's random generator (Random, particles, stars); none: seeded from the clock.
  std::optional<uint64_t> seed;
  // Receives every error-log line instead of "luworks.err" (tools print them); empty: the file.
  ElementBinding::ErrorLineSink errorLineSink;
};

class GameSession {
 public:
  explicit GameSession(GameSessionSetup setup = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Reads the game file into the root (GameRoot::LoadGame).
  bool loadGame(const std::filesystem::path& gameFile) { return root_->LoadGame(gameFile); }

  // The script built-in "SaveState": writes the whole tree's state to the root's FileRS (crash-safely, in
  // the writable folder, the previous file kept as NAME.bak) and resets the frame timer. False when there
  // is no saved-state file or it could not be written (logged).
  bool SaveState();
  // The script built-in "LoadState": applies the state in FileRS (a missing file is an empty state) with
  // the media store not loading at once, then runs the "Load" event over the tree and resets the frame
  // timer. A damaged file is applied up to the damage, which is logged. False when there is no saved-state
  // file.
  bool LoadState();

  GameRoot& root() { return *root_; }
  ScriptRunner& runner() { return runner_; }
  ElementBinding& binding() { return *binding_; }
  ShellLink& shell() { return *shell_; }
  const std::filesystem::path& gameFolder() const { return gameFolder_; }
  const GameFolders& folders() const { return folders_; }

  ResourceArchive& archive() { return archive_; }
  ImageStore& images() { return images_; }
  PictureStore& pictures() { return pictures_; }
  AudioDevice& audio() { return *audio_; }
  SoundStore& sounds() { return sounds_; }
  FontStore& fonts() { return fonts_; }
  FrameTimer& timer() { return timer_; }
  GameRandom& random() { return random_; }
  Canvas2D* canvas() const { return canvas_; }
  RenderDevice* device() const { return device_; }
  // Null until the game is loaded with a canvas.
  TXParticleManager* particles() const { return particles_.get(); }
  // Makes the particle manager on "particles.bmp" (loaded at once) when there is a canvas and none yet.
  void ensureParticleManager();

  // Registers a native routine (a game built-in, a level routine) into every interpreter of the pool.
  void registerNative(std::string_view name, const NativeFunc& routine);

 private:
  std::filesystem::path gameFolder_;
  GameFolders folders_;
  RenderDevice* device_;
  Canvas2D* canvas_;
  NullShellLink ownShell_;
  ShellLink* shell_;
  ResourceArchive archive_;
  ImageStore images_;
  PictureStore pictures_;
  std::unique_ptr<AudioDevice> audio_;
  SoundStore sounds_;
  FontStore fonts_;
  FrameTimer timer_;
  GameRandom random_;
  std::unique_ptr<TXParticleManager> particles_;
  ScriptRunner runner_;
  std::unique_ptr<ElementBinding> binding_;
  // Last: the tree goes first, while every service its elements may use still exists.
  std::unique_ptr<GameRoot> root_;
};

// The folders the player uses for a game file: writes go to the game folder itself in portable mode, else to
// the per-user folder under `dataHome` (the XDG data folder when empty).
GameFolders playerFolders(const std::filesystem::path& gameFile, bool portable,
                          const std::filesystem::path& dataHome = {});

}  // namespace lu

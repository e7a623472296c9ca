// Building and wiring the services of one game.
#include "runtime/game_session.h"

#include "base/log.h"
#include "media/audio/null_audio_device.h"
#include "runtime/binding_state_access.h"
#include "script/builtins_general.h"

namespace lu {

// gameFolder_ is initialised before folders_ (declaration order), so the portable fallback can use
// it; when folders are given, gameFolder_ comes from them and setup.gameFolder is ignored.
GameSession::GameSession(GameSessionSetup setup)
    : gameFolder_(setup.folders ? setup.folders->gameFolder() : std::move(setup.gameFolder)),
      folders_(setup.folders ? std::move(*setup.folders) : GameFolders::portable(gameFolder_)),
      device_(setup.device),
      canvas_(setup.canvas),
      shell_(setup.shell != nullptr ? setup.shell : &ownShell_),
      images_(device_),
      pictures_(&images_, &archive_, gameFolder_),
      audio_(setup.audio != nullptr ? std::move(setup.audio) : std::make_unique<NullAudioDevice>()),
      sounds_(*audio_),
      fonts_(device_, canvas_),
      timer_(setup.clock) {
  sounds_.SetGameFolder(gameFolder_);
  // The lambda reads archive_ at each call, so it sees the archive the root assigns later when
  // FileFonts changes.
  sounds_.SetArchiveReader([this](std::string_view name) { return archive_.read(name); });
  seedAtStartup(random_, setup.seed);
  // Every interpreter in the pool gets the general built-ins, so a script finds the same functions
  // in whichever one runs it.
  for (int i = 0; i < ScriptRunner::kPoolSize; ++i)
    registerGeneralBuiltins(runner_.interpreter(i).Functions());
  // The root is built after the services it calls into, and the binding after the root, which it
  // holds by reference; the runner gets the binding as its host only once it exists.
  root_ = std::make_unique<GameRoot>(*this);
  binding_ = std::make_unique<ElementBinding>(*root_, runner_, *shell_);
  binding_->setErrorLineSink(std::move(setup.errorLineSink));
  runner_.setHost(binding_.get());
  runner_.serveTree(root_->services());
  // Each picture the store loads calls LoadProgress, which advances IMFORLOADPOS during a screen
  // switch.
  pictures_.progressHook = [this] { root_->LoadProgress(); };
}

GameSession::~GameSession() {
  // The tree first: its elements may still reach the services below while they go.
  root_.reset();
}

void GameSession::ensureParticleManager() {
  // Returns early when there is no canvas or a manager already exists, so a second load keeps the
  // first manager.
  if (canvas_ == nullptr || particles_ != nullptr) return;
  particles_ = std::make_unique<TXParticleManager>(canvas_, [this](std::string_view name) {
    return pictures_.GetImage(pictures_.AcquireImage(name, true));
  });
  particles_->SetRandom(&random_);
}

bool GameSession::SaveState() {
  const std::optional<std::string>& file = root_->stateFile();
  if (!file) return false;
  BindingStateAccess access(*binding_);
  const bool written = folders_.writePlayerFile(*file, saveElementState(*root_, access));
  // The timer is reset even when writing failed.
  timer_.ResetTime();
  return written;
}

bool GameSession::LoadState() {
  const std::optional<std::string>& file = root_->stateFile();
  if (!file) return false;
  // Missing: nothing saved yet, which reads as an empty state.
  const std::string data = folders_.readPlayerFile(*file).value_or(std::string());
  BindingStateAccess access(*binding_);
  // Pictures stop loading at once only while the records are applied; AfterLoad runs after
  // immediate loading is back on.
  pictures_.loadImmediately = false;
  root_->loadingState = true;  // animations rebuild their frames once afterwards, not per record
  loadElementState(*root_, data, access, *file);
  root_->loadingState = false;
  pictures_.loadImmediately = true;
  root_->AfterLoad();
  timer_.ResetTime();
  // Returns true whenever a file name is set, even when the file was missing or damaged.
  return true;
}

void GameSession::registerNative(std::string_view name, const NativeFunc& routine) {
  for (int i = 0; i < ScriptRunner::kPoolSize; ++i)
    runner_.interpreter(i).Functions().RegisterFunction(name, routine);
}

}  // namespace lu

namespace lu {

GameFolders playerFolders(const std::filesystem::path& gameFile, bool portable,
                          const std::filesystem::path& dataHome) {
  const std::filesystem::path folder = gameFile.parent_path();
  if (portable) return GameFolders::portable(folder);
  const std::string name = gameFile.filename().string();
  // In per-user mode the game file's name is passed to perUser; an empty dataHome picks the
  // overload without it.
  return dataHome.empty() ? GameFolders::perUser(folder, name) : GameFolders::perUser(folder, name, dataHome);
}

}  // namespace lu

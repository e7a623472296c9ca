// Building and wiring the services of one game.
#include "runtime/game_session.h"

#include "media/audio/null_audio_device.h"
#include "script/builtins_general.h"

namespace lu {

GameSession::GameSession(GameSessionSetup setup)
    : gameFolder_(std::move(setup.gameFolder)),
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
  sounds_.SetArchiveReader([this](std::string_view name) { return archive_.read(name); });
  random_.seedFromClock();
  for (int i = 0; i < ScriptRunner::kPoolSize; ++i)
    registerGeneralBuiltins(runner_.interpreter(i).Functions());
  root_ = std::make_unique<GameRoot>(*this);
  binding_ = std::make_unique<ElementBinding>(*root_, runner_, *shell_);
  binding_->setGameFolder(gameFolder_);
  binding_->setErrorLineSink(std::move(setup.errorLineSink));
  runner_.setHost(binding_.get());
  runner_.serveTree(root_->services());
}

GameSession::~GameSession() {
  // The tree first: its elements may still reach the services below while they go.
  root_.reset();
}

void GameSession::ensureParticleManager() {
  if (canvas_ == nullptr || particles_ != nullptr) return;
  particles_ = std::make_unique<TXParticleManager>(canvas_, [this](std::string_view name) {
    return pictures_.GetImage(pictures_.AcquireImage(name, true));
  });
}

void GameSession::registerNative(std::string_view name, const NativeFunc& routine) {
  for (int i = 0; i < ScriptRunner::kPoolSize; ++i)
    runner_.interpreter(i).Functions().RegisterFunction(name, routine);
}

}  // namespace lu

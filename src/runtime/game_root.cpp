// The game root's runtime state, loading, script names and own events.
#include "runtime/game_root.h"

#include "base/log.h"
#include "gamedb/game_file_reader.h"
#include "runtime/element_variables.h"
#include "runtime/game_session.h"

namespace lu {

GameRoot::GameRoot(GameSession& session) : session_(session) {}

GameRoot::~GameRoot() { deleteChildren(); }

bool GameRoot::LoadGame(const std::filesystem::path& gameFile) {
  loadingGame = true;
  session_.ensureParticleManager();
  const bool read = loadGameFile(gameFile.string(), *this);
  loadingGame = false;
  return read;
}

std::string GameRoot::LookupText(std::string_view id) const {
  return textSource ? textSource(id) : std::string();
}

void GameRoot::setUnicodeFont(std::optional<UnicodeGlyphTable> glyphs, TLUIm* picture,
                              std::filesystem::path trueType) {
  unicodeMode = glyphs.has_value();
  glyphs_ = std::move(glyphs);
  glyphPicture_ = picture;
  unicodeTrueType_ = std::move(trueType);
}

void GameRoot::KeyDown(int32_t code) {
  keyDowned = code;
  runRootEvent("key_Down", exKeyDown);
}

void GameRoot::runRootEvent(std::string_view eventName, const ScriptText& script, TVarList* variables) {
  session_.runner().RunScript(this, eventName, script, variables);
}

TVarList* GameRoot::ownVariables() const { return capturedVariables(*this); }

bool GameRoot::getScriptName(std::string_view name, ScriptValue& value) {
  if (name == "VOLMUZ") {
    value = ScriptValue::integer(musicVolume);
  } else if (name == "VOLSND") {
    value = ScriptValue::integer(soundVolume);
  } else if (name == "FULLSCREEN") {
    value = ScriptValue::integer(fullScreen ? 1 : 0);
  } else if (name == "CHEAT") {
    value = ScriptValue::string(lastCheat);
  } else if (name == "UNICODE") {
    value = ScriptValue::boolean(unicodeMode);
  } else {
    return false;
  }
  return true;
}

bool GameRoot::setScriptName(std::string_view name, const ScriptValue& value) {
  int32_t number = 0;
  try {
    if (name == "VOLMUZ" || name == "VOLSND" || name == "FULLSCREEN") number = value.toInteger();
  } catch (const ScriptError&) {
    return false;
  }
  // Writing the settings file and applying the music volume to the playing channel come with the
  // settings file.
  if (name == "VOLMUZ") {
    musicVolume = number;
  } else if (name == "VOLSND") {
    soundVolume = number;
  } else if (name == "FULLSCREEN") {
    fullScreen = number != 0;
    session_.shell().setFullScreenWanted(fullScreen);
  } else {
    return false;
  }
  return true;
}

}  // namespace lu

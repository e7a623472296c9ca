// The game root's loading, lookups, key input, stars, script names and own events.
#include "runtime/game_root.h"

#include "base/log.h"
#include "gamedb/game_file_reader.h"
#include "runtime/element_variables.h"
#include "runtime/game_session.h"

namespace lu {

// The root only keeps the reference, so the session must outlive it; GameSession destroys the root
// first.
GameRoot::GameRoot(GameSession& session) : session_(session) {}

GameRoot::~GameRoot() { deleteChildren(); }

bool GameRoot::LoadGame(const std::filesystem::path& gameFile) {
  std::error_code error;
  // With an error_code this check never throws; a missing path, a directory or an access error all
  // give false.
  if (!std::filesystem::is_regular_file(gameFile, error)) {
    logError("game file " + gameFile.string() + " does not exist");
    return false;
  }
  // loadingGame is true only while the file itself is read, and the Unicode font is looked for
  // only after a successful read.
  loadingGame = true;
  session_.ensureParticleManager();
  const bool read = loadGameFile(gameFile.string(), *this);
  loadingGame = false;
  if (read) loadUnicodeFont();
  return read;
}

std::string GameRoot::LookupText(std::string_view id) { return texts_.LookupText(id); }

SoundChoice GameRoot::SoundEntry(std::string_view id) const { return soundTable_.SoundEntry(id); }

void GameRoot::setUnicodeFont(std::optional<UnicodeGlyphTable> glyphs, TLUIm* picture,
                              std::filesystem::path trueType) {
  // Unicode mode follows the glyph table alone: a picture or TrueType path without glyphs leaves
  // it off.
  unicodeMode = glyphs.has_value();
  glyphs_ = std::move(glyphs);
  glyphPicture_ = picture;
  unicodeTrueType_ = std::move(trueType);
}

void GameRoot::KeyDown(int32_t code) {
  // KEYDOWNED is set before the script runs, so key_Down reads the new code.
  keyDowned = code;
  runRootEvent("key_Down", exKeyDown);
}

void GameRoot::setFocus(TLUElement* text) { focusHandle_ = text != nullptr ? text->handle() : 0; }

std::optional<size_t> GameRoot::AddStar(const StarMotion& motion, int32_t pattern,
                                        std::optional<std::string_view> colourText, int32_t layer,
                                        uint32_t drawFx) {
  // Stars use the session's generator, so a fixed session seed repeats them.
  return stars_.AddStar(motion, pattern, colourText, layer, drawFx, session_.random());
}

void GameRoot::DrawStars(int32_t layer) const {
  const TXParticleManager* particles = session_.particles();
  // Before the game is loaded, or with no canvas, there is no particle manager and the stars get a
  // null picture.
  stars_.DrawStars(layer, session_.canvas(), particles != nullptr ? particles->Image() : nullptr);
}

void GameRoot::runRootEvent(std::string_view eventName, const ScriptText& script, TVarList* variables) {
  // The root itself is passed as the element running the script.
  session_.runner().RunScript(this, eventName, script, variables);
}

TVarList* GameRoot::ownVariables() const { return capturedVariables(*this); }

bool GameRoot::getScriptName(std::string_view name, ScriptValue& value) {
  // Each matched name overwrites `value`; any other name returns false and leaves `value`
  // untouched.
  if (name == "VOLMUZ") {
    value = ScriptValue::integer(musicVolume);
  } else if (name == "VOLSND") {
    value = ScriptValue::integer(soundVolume);
  } else if (name == "FULLSCREEN") {
    value = ScriptValue::integer(fullScreen ? 1 : 0);
  } else if (name == "CHEAT") {
    value = ScriptValue::string(lastCheat);
  } else if (name == "UNICODE") {
    // UNICODE is read as a Boolean, while FULLSCREEN is turned into the integer 0 or 1.
    value = ScriptValue::boolean(unicodeMode);
  } else {
    return false;
  }
  return true;
}

bool GameRoot::setScriptName(std::string_view name, const ScriptValue& value) {
  // Only these three names are writable; CHEAT, UNICODE and unknown names return false before any
  // conversion.
  if (name != "VOLMUZ" && name != "VOLSND" && name != "FULLSCREEN") return false;
  int32_t number = 0;
  // A value that toInteger rejects with a ScriptError returns false and changes nothing.
  try {
    number = value.toInteger();
  } catch (const ScriptError&) {
    return false;
  }
  // Each branch stores the field, writes it to the settings file when one is open, then applies
  // it; for example, VOLSND := 30 sets soundVolume to 30, writes 30 and sets the sound store's
  // volume to 30.
  if (name == "VOLMUZ") {
    musicVolume = number;
    if (settings_) settings_->writeMusicVolume(number);
    // The first playing music follows at once; the others at their next fade step.
    session_.sounds().ApplyMusicVolume(number);
  } else if (name == "VOLSND") {
    soundVolume = number;
    if (settings_) settings_->writeSoundVolume(number);
    session_.sounds().SetSoundVolume(number);
  } else {
    // Any nonzero number turns full screen on, so 2 gives true.
    fullScreen = number != 0;
    if (settings_) settings_->writeFullScreen(fullScreen);
    session_.shell().setFullScreenWanted(fullScreen);
  }
  return true;
}

}  // namespace lu

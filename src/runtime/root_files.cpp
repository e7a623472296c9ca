// The files the root's values name, opened when a value changes (while the game file is read, or when a
// script sets it): saved state, resource archive, default and current language, settings, sound table; and
// the Unicode font found beside the game. A file that is missing or damaged leaves a log line and the game
// goes on without it.
#include "base/log.h"
#include "base/safe_file.h"
#include "base/text_encoding.h"
#include "runtime/game_root.h"
#include "runtime/game_session.h"

namespace lu {
namespace {

// A game file named by a game path, as an INI file; nullopt (with a log line naming `what`) when missing.
std::optional<lu::IniFile> openGameIni(const GameFolders& folders, std::string_view name, const char* what) {
  if (name.empty()) return std::nullopt;
  std::optional<std::filesystem::path> path = folders.findGameFile(name);
  std::optional<std::string> bytes = path ? readFileIfPresent(*path) : std::nullopt;
  if (!bytes) {
    logWarning(strFormat("%s \"%.*s\" cannot be read", what, static_cast<int>(name.size()), name.data()));
    return std::nullopt;
  }
  return IniFile::parse(*bytes, name);
}

}  // namespace

void GameRoot::rootValueSet(RootValue which, std::string_view previous) {
  switch (which) {
    case RootValue::FileRS:
      // The state is read and written whole by SaveState and LoadState; here only the name is checked.
      if (FileRS.empty()) {
        stateFile_.reset();
      } else if (confinedGamePath(FileRS)) {
        stateFile_ = FileRS;
      } else {
        logWarning("saved state \"" + FileRS + "\" lies outside the writable folder: the game is not saved");
        stateFile_.reset();
      }
      return;
    case RootValue::FileFonts:
      if (FileFonts != previous) openFontArchive();
      return;
    case RootValue::DefLang:
      if (DefLang != previous)
        defaultLanguage_ = openGameIni(session_.folders(), DefLang, "default language");
      return;
    case RootValue::Lang:
      if (Lang != previous) openLanguage();
      return;
    case RootValue::IniFile:
      if (IniFile != previous) openSettings();
      return;
    case RootValue::SoundFile:
      if (SoundFile != previous)
        soundTable_ = SoundTable(openGameIni(session_.folders(), SoundFile, "sound table"));
      return;
    case RootValue::MaxMem:
      session_.pictures().MaxMem = MaxMem;
      return;
    case RootValue::AlwaysLoadIm:
      session_.pictures().AlwaysLoadIm = AlwaysLoadIm;
      return;
  }
}

void GameRoot::openFontArchive() {
  FontStore& fonts = session_.fonts();
  ResourceArchive& archive = session_.archive();
  fonts.clear();
  archive = ResourceArchive();
  if (FileFonts.empty()) return;
  std::optional<std::filesystem::path> path = session_.folders().findGameFile(FileFonts);
  if (!path) {
    logWarning("resource archive \"" + FileFonts + "\" does not exist: the game has no bitmap fonts");
    archive.setFileName(FileFonts);
    return;
  }
  if (!archive.openReadOnly(path->string())) return;  // the archive logged why
  fonts.loadAllFonts(archive);
}

void GameRoot::openLanguage() {
  const std::string picked = pickLanguageFile(Lang, session_.folders());
  if (picked.empty()) {
    logWarning("no language file: neither \"" + Lang + "\" nor a fallback exists; every text is empty");
    texts_.setLanguageFile(std::nullopt);
    return;
  }
  if (picked != Lang) {
    logInfo("language file \"" + Lang + "\" does not exist; \"" + picked + "\" is used");
    Lang = picked;  // the property takes the name found
  }
  texts_.setLanguageFile(openGameIni(session_.folders(), picked, "language file"));
}

void GameRoot::openSettings() {
  if (IniFile.empty()) {
    settings_.reset();
    return;
  }
  settings_.emplace(session_.folders(), IniFile);
  const GameSettings values = settings_->settings();
  soundVolume = values.soundVolume;
  musicVolume = values.musicVolume;
  fullScreen = values.fullScreen && !session_.shell().testMode();
  session_.sounds().SetSoundVolume(soundVolume);
  session_.sounds().SetMusicVolume(musicVolume);
  // Shapes the window now; the settings keep what they say ("FS" is written only when the mode is
  // switched).
  session_.shell().applyWindowMode(fullScreen);
}

void GameRoot::loadUnicodeFont() {
  const GameFolders& folders = session_.folders();
  if (!folders.findGameFile(kUnicodeGlyphTableFile)) return;
  // The glyph table first: a malformed table leaves the game out of Unicode mode altogether rather than in
  // it without glyphs.
  glyphs_ = loadUnicodeGlyphTable(folders);
  if (!glyphs_) {
    logWarning(std::string(kUnicodeGlyphTableFile) + " is malformed: the game runs without its Unicode font");
    return;
  }
  if (std::optional<std::filesystem::path> trueType = folders.findGameFile(kUnicodeTrueTypeFile))
    unicodeTrueType_ = *trueType;
  // Without its own texts, the language file's are read as 16-bit text.
  if (folders.findGameFile(kUnicodeTextsFile))
    texts_.setUnicodeTexts(openGameIni(folders, kUnicodeTextsFile, "Unicode texts"));
  unicodeMode = true;
  texts_.setUnicodeMode(true);
  glyphPicture_ = session_.pictures().AcquireImage(kUnicodeGlyphPicture, true);
}

}  // namespace lu

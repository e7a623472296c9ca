// GameRoot: the game root of a running game: the model's TLUDB with the root's runtime state (current
// screen, cursor, volumes, window mode, Unicode mode, the screen-switch counters), the files its values name
// (settings, languages, sound table, resource archive, saved state, Unicode font), typed input and cheats,
// the star table, the screen-switch protocol, the names the root adds to scripts (VOLMUZ, VOLSND,
// FULLSCREEN, CHEAT, UNICODE) and its own events. Made by GameSession, which owns it and the services it
// uses; the shell and the script built-ins call the operations below.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/ini_file.h"
#include "gamedb/db.h"
#include "runtime/language_texts.h"
#include "runtime/script_names.h"
#include "runtime/settings_file.h"
#include "runtime/sound_table.h"
#include "runtime/star_table.h"
#include "runtime/unicode_glyphs.h"
#include "script/variables.h"

namespace lu {

class GameSession;
struct TLUIm;

// The Unicode font's files, game paths in the game folder.
inline constexpr const char* kUnicodeTextsFile = "unicode\\unicode.lng";
inline constexpr const char* kUnicodeGlyphPicture = "unicode\\unicode.png";
inline constexpr const char* kUnicodeTrueTypeFile = "unicode\\unicode.ttf";

class GameRoot : public TLUDB, public ScriptNames {
 public:
  // Typed characters kept for recognising cheat words.
  static constexpr size_t kCheatBufferSize = 10;

  explicit GameRoot(GameSession& session);
  // Children first, while the root's own members still exist.
  ~GameRoot() override;

  GameSession& session() const { return session_; }

  // Reads the game file into this (empty) root: the particle manager is made first when there is a canvas;
  // the values' setters run in file order (opening the files they name); then the Unicode font is looked
  // for. False, with a log line, when the file cannot be read (the root stays empty).
  bool LoadGame(const std::filesystem::path& gameFile);

  // The text of a text id ("Section.Key" or "Key" for section "Default"); "" when there is none or no
  // language file is open. In Unicode mode the text comes in the Unicode byte-string form.
  std::string LookupText(std::string_view id);
  // The file and volume of a sound id from the sound table.
  SoundChoice SoundEntry(std::string_view id) const;

  // A typed character from the shell: to the focused text element, or else to the cheat detector.
  void CharInput(uint32_t code);
  // A key press: KEYDOWNED := code, then the root's "key_Down" script.
  void KeyDown(int32_t code);
  // The text element typed characters go to (null: none); kept by handle, so a destroyed element is no
  // focus.
  void setFocus(TLUElement* text);
  TLUElement* focusedText() const { return elementFromHandle(focusHandle_); }

  // --- screen switch (the script built-ins SetScreen, LoadIm, EndLoadIm, FastSetScreen, FastSetScreenNS)
  // Marks what the switch to `target` (a TLUScreen, else nothing happens) loads and shows the loading
  // screen; `extras` are elements kept loaded as well (others than elements are left out by the caller).
  void BeginScreenSwitch(TLUElement* target, std::span<TLUElement* const> extras = {});
  // Loads the marked pictures (each reporting LoadProgress), makes the target current, fades the music
  // out, runs "SetScreen" and the target's Show, and releases the pictures no longer used. Draws one frame
  // first; does nothing more when no switch is loading.
  void FinishScreenSwitch();
  // The loading screen is no longer drawn.
  void EndLoading() { loading = false; }
  // Makes `target` (a TLUScreen, else nothing happens) current at once; with `runScripts`, runs
  // "SetScreen" and the target's Show.
  void FastSetScreen(TLUElement* target, std::span<TLUElement* const> extras, bool runScripts);
  // After each picture loaded during FinishScreenSwitch: IMFORLOADPOS + 1, "LIProcess", one frame.
  void LoadProgress();
  // The process step while loading: the loading screen's Process, or, without a loading screen, the end
  // of the switch. False when no switch is loading (the step goes on with the current screen).
  bool StepLoading();
  // The element whose Key is LoadingScreen (never the root), or null.
  TLUElement* loadingScreen();

  // --- stars
  std::optional<size_t> AddStar(const StarMotion& motion, int32_t pattern,
                                std::optional<std::string_view> colourText, int32_t layer, uint32_t drawFx);
  void StarStep() { stars_.StarStep(); }
  // Draws the stars of `layer` with the particle manager's picture on the session's canvas.
  void DrawStars(int32_t layer) const;
  const StarTable& stars() const { return stars_; }

  // Runs one of the root's own scripts (Exit, key_Down, LIProcess, Cheat, SetScreen) as event `eventName`,
  // with `variables` receiving what the script leaves when given (the root's own list for SetScreen).
  void runRootEvent(std::string_view eventName, const ScriptText& script, TVarList* variables = nullptr);
  // The root's own variables, captured from its exInit (null before its first Init).
  TVarList* ownVariables() const;

  // ScriptNames: VOLMUZ, VOLSND, FULLSCREEN (read and write, written to the settings file), CHEAT, UNICODE
  // (read only).
  bool getScriptName(std::string_view name, ScriptValue& value) override;
  bool setScriptName(std::string_view name, const ScriptValue& value) override;

  // The files the root's values name.
  void rootValueSet(RootValue which, std::string_view previous) override;
  LanguageTexts& texts() { return texts_; }
  const std::optional<lu::IniFile>& defaultLanguage() const { return defaultLanguage_; }
  SettingsFile* settings() { return settings_ ? &*settings_ : nullptr; }
  // The saved state's game path (FileRS), or nullopt when there is none: no name, or one that leaves the
  // writable folder.
  const std::optional<std::string>& stateFile() const { return stateFile_; }

  // --- the Unicode font, found at load
  const std::optional<UnicodeGlyphTable>& glyphTable() const { return glyphs_; }
  TLUIm* glyphPicture() const { return glyphPicture_; }
  // The TrueType file for text elements that draw with it; empty when the game has none.
  const std::filesystem::path& unicodeTrueTypeFile() const { return unicodeTrueType_; }
  // Installs a Unicode font directly (tests, tools); Unicode mode is on exactly when there is a glyph table.
  void setUnicodeFont(std::optional<UnicodeGlyphTable> glyphs, TLUIm* picture,
                      std::filesystem::path trueType);

  // --- run state (not listed, not in the game file)
  TLUElement* currentScreen = nullptr;
  TLUElement* cursor = nullptr;  // the cursor element scripts chose (CURSOR)
  int32_t keyDowned = 0;         // KEYDOWNED
  int32_t imagesToLoad = 0;      // IMFORLOADCOUNT
  int32_t imagesLoaded = 0;      // IMFORLOADPOS
  int32_t musicVolume = 50;      // VOLMUZ, in percent
  int32_t soundVolume = 100;     // VOLSND, in percent
  bool fullScreen = false;       // FULLSCREEN
  bool unicodeMode = false;      // UNICODE
  std::string lastCheat;         // CHEAT
  bool loadingGame = false;      // true while the game file is read
  bool loadingState = false;     // true while a saved state is applied
  bool loading = false;          // a screen switch shows its loading screen

 private:
  void openSettings();
  void openLanguage();
  void openFontArchive();
  void loadUnicodeFont();
  void typeIntoFocusedText(TLUElement& text, uint32_t code);
  void detectCheats(uint32_t code);

  GameSession& session_;
  uint32_t focusHandle_ = 0;
  uint32_t nextScreenHandle_ = 0;  // target of a switch in progress
  std::string cheatBuffer_;
  StarTable stars_;
  LanguageTexts texts_;
  std::optional<lu::IniFile> defaultLanguage_;
  SoundTable soundTable_;
  std::optional<SettingsFile> settings_;
  std::optional<std::string> stateFile_;
  std::optional<UnicodeGlyphTable> glyphs_;
  TLUIm* glyphPicture_ = nullptr;
  std::filesystem::path unicodeTrueType_;
};

}  // namespace lu

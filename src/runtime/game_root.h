// GameRoot: the game root of a running game: the model's TLUDB with the root's runtime state (current
// screen, cursor, volumes, window mode, Unicode mode, the screen-switch counters), the names the root adds
// to scripts (VOLMUZ, VOLSND, FULLSCREEN, CHEAT, UNICODE) and its own events. Made by GameSession, which
// owns it and the services it uses. Loading the named files (settings, languages, sound table, archive,
// Unicode font), the screen switch, stars and cheats build on this class.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gamedb/db.h"
#include "runtime/script_names.h"
#include "runtime/unicode_glyphs.h"
#include "script/variables.h"

namespace lu {

class GameSession;
struct TLUIm;

class GameRoot : public TLUDB, public ScriptNames {
 public:
  explicit GameRoot(GameSession& session);
  // Children first, while the root's own members still exist.
  ~GameRoot() override;

  GameSession& session() const { return session_; }

  // Reads the game file into this (empty) root: the particle manager is made first when there is a canvas;
  // setters run in file order. False, with a log line, when the file cannot be read (the root stays empty).
  bool LoadGame(const std::filesystem::path& gameFile);

  // The text of a text id ("Section.Key" or "Key" for section "Default"); "" when there is none or no
  // language file is open yet. Asks textSource while the language files are not wired in.
  virtual std::string LookupText(std::string_view id) const;
  std::function<std::string(std::string_view id)> textSource;

  // A key press: KEYDOWNED := code, then the root's "key_Down" script.
  void KeyDown(int32_t code);
  // Runs one of the root's own scripts (Exit, key_Down, LIProcess, Cheat, SetScreen) as event `eventName`,
  // with `variables` receiving what the script leaves when given (the root's own list for SetScreen).
  void runRootEvent(std::string_view eventName, const ScriptText& script, TVarList* variables = nullptr);
  // The root's own variables, captured from its exInit (null before its first Init).
  TVarList* ownVariables() const;

  // The text element typed characters go to (null: none); kept by handle, so a destroyed element is no
  // focus.
  void setFocus(TLUElement* text) { focusHandle_ = text != nullptr ? text->handle() : 0; }
  TLUElement* focusedText() const { return elementFromHandle(focusHandle_); }

  // --- the Unicode font: the glyph table, the glyph picture and the TrueType file text elements draw with
  const std::optional<UnicodeGlyphTable>& glyphTable() const { return glyphs_; }
  TLUIm* glyphPicture() const { return glyphPicture_; }
  // Empty when the game has none.
  const std::filesystem::path& unicodeTrueTypeFile() const { return unicodeTrueType_; }
  // Installs the Unicode font found with the game; Unicode mode is on exactly when there is a glyph table.
  void setUnicodeFont(std::optional<UnicodeGlyphTable> glyphs, TLUIm* picture,
                      std::filesystem::path trueType);

  // ScriptNames: VOLMUZ, VOLSND, FULLSCREEN (read and write), CHEAT, UNICODE (read only).
  bool getScriptName(std::string_view name, ScriptValue& value) override;
  bool setScriptName(std::string_view name, const ScriptValue& value) override;

  // --- run state (not listed, not in the game file)
  TLUElement* currentScreen = nullptr;
  TLUElement* cursor = nullptr;      // the cursor element scripts chose (CURSOR)
  TLUElement* nextScreen = nullptr;  // target of a screen switch in progress
  int32_t keyDowned = 0;             // KEYDOWNED
  int32_t imagesToLoad = 0;          // IMFORLOADCOUNT
  int32_t imagesLoaded = 0;          // IMFORLOADPOS
  int32_t musicVolume = 50;          // VOLMUZ, in percent
  int32_t soundVolume = 100;         // VOLSND, in percent
  bool fullScreen = false;           // FULLSCREEN
  bool unicodeMode = false;          // UNICODE
  std::string lastCheat;             // CHEAT
  bool loadingGame = false;          // true while the game file is read
  bool loading = false;              // a screen switch shows its loading screen

 private:
  GameSession& session_;
  uint32_t focusHandle_ = 0;
  std::optional<UnicodeGlyphTable> glyphs_;
  TLUIm* glyphPicture_ = nullptr;
  std::filesystem::path unicodeTrueType_;
};

}  // namespace lu

// The game's texts: the language file named by the root's `Lang` (with the fallbacks "eng.lng", "rus.lng",
// "deu.lng"), and in Unicode mode the Unicode texts "unicode\unicode.lng". `LookupText` is what the window
// title, text elements and the script built-in GetText read. Files come in through the INI layer.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/ini_file.h"

namespace lu {

class GameFolders;

// The fallback language files, tried in this order when the named one does not exist.
inline constexpr const char* kFallbackLanguageFiles[] = {"eng.lng", "rus.lng", "deu.lng"};

// The language file to open for `Lang`: `lang` itself when `exists` says so, else the first fallback that
// exists, else "" (no language file: every text is "").
std::string pickLanguageFile(std::string_view lang, const std::function<bool(std::string_view)>& exists);
// The same, looking in the game folder (any letter case).
std::string pickLanguageFile(std::string_view lang, const GameFolders& folders);

// Texts in Unicode mode are read as at most this many 16-bit characters.
inline constexpr size_t kMaxUnicodeTextChars = 2000;

class LanguageTexts {
 public:
  // The language file (nullopt: none). Forgets texts converted for Unicode mode.
  void setLanguageFile(std::optional<IniFile> file);
  // The Unicode texts (nullopt: none) and Unicode mode, both set when the Unicode font is found.
  void setUnicodeTexts(std::optional<IniFile> texts);
  void setUnicodeMode(bool on) { unicodeMode_ = on; }
  bool unicodeMode() const { return unicodeMode_; }
  bool hasLanguageFile() const { return language_.has_value(); }

  // The text of an id ("Section.Key" or "Key" in section "Default"); "" when missing. Not in Unicode mode:
  // the language file's value as stored. In Unicode mode: the Unicode texts' value when present (converted to
  // the Unicode byte-string form when that file is UTF-16, else as stored); otherwise the language file's
  // value as 16-bit text (at most kMaxUnicodeTextChars) in the Unicode byte-string form, kept so that later
  // lookups of the same id find it.
  std::string LookupText(std::string_view id);

 private:
  std::optional<IniFile> language_;
  std::optional<IniFile> unicodeTexts_;
  bool unicodeMode_ = false;
  // Converted texts by lower-cased "section\nkey". Kept beside the file rather than written into it: the byte
  // strings hold 0x00 bytes (the high byte of codes below 256), which an INI value cannot carry.
  std::map<std::string, std::string> converted_;
};

}  // namespace lu

// The game's settings file named by the root's `IniFile`: section "Def" with "Snd" (sound volume, default
// 100), "Muz" (music volume, default 50) and "FS" (full screen unless 0, default 1), plus whatever the
// scripts keep there through GetIni and SetIni. It is one of the player's own files: read from the writable
// folder first (else the game folder's shipped copy) and always written, crash-safely, to the writable
// folder.
#pragma once

#include <string>
#include <string_view>

#include "base/game_folders.h"
#include "base/ini_file.h"

namespace lu {

struct GameSettings {
  int soundVolume = 100;
  int musicVolume = 50;
  bool fullScreen = true;
};

class SettingsFile {
 public:
  // Opens the settings file `name` (a game path) of the game; a missing file reads as all defaults.
  SettingsFile(GameFolders folders, std::string name);

  const std::string& name() const { return name_; }

  // "Snd", "Muz", "FS" of section "Def"; a missing value or one that is not a whole number keeps its default
  // (the latter with a log line).
  GameSettings settings() const;

  // Writes "Snd", "Muz" or "FS" ("1" or "0"). False, with a log line, when the file could not be written.
  bool writeSoundVolume(int volume);
  bool writeMusicVolume(int volume);
  bool writeFullScreen(bool fullScreen);

  // GetIni and SetIni outside Unicode mode: Windows-1251 text.
  std::string value(std::string_view section, std::string_view key, std::string_view fallback) const;
  bool setValue(std::string_view section, std::string_view key, std::string_view value);

  // GetIni and SetIni in Unicode mode. The value is stored as "#$#$" and two upper-case hexadecimal digits
  // per byte of its UTF-8 form (at most kMaxUnicodeSettingBytes bytes, cut at a character boundary); reading
  // turns that back into the Unicode byte-string form (at most 2000 characters); a value without the marker
  // is read as UTF-8 text of at most 2000 characters. A missing key reads as "".
  std::string unicodeValue(std::string_view section, std::string_view key) const;
  bool setUnicodeValue(std::string_view section, std::string_view key, std::string_view byteString);

  static constexpr size_t kMaxUnicodeSettingBytes = 2000;

 private:
  bool save();

  GameFolders folders_;
  std::string name_;
  IniFile ini_;
};

}  // namespace lu

// The sound table named by the root's `SoundFile`: an INI file whose values are "volume:file" or "file"
// alone (volume 100). `SoundEntry` is what the script built-ins PlaySnd and PlayMuz read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/ini_file.h"

namespace lu {

struct SoundChoice {
  std::string file;
  int volume = 0;
};

class SoundTable {
 public:
  SoundTable() = default;
  explicit SoundTable(std::optional<IniFile> file) : file_(std::move(file)) {}

  // The file and volume of a sound id ("Section.Key" or "Key" in section "Default"). An id with an empty
  // section or key gives "" and volume 0; a missing entry gives "" and volume 100. A volume before ':' that
  // is not a number leaves the volume at 100.
  SoundChoice SoundEntry(std::string_view id) const;

 private:
  std::optional<IniFile> file_;
};

// Splits one value of the table into file and volume as SoundEntry does.
SoundChoice parseSoundValue(std::string_view value);

}  // namespace lu

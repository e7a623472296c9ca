// INI-style files as the games' Windows origin reads them: settings, language files, sound tables, the
// launcher file. Section and key names match without regard to letter case (Windows-1251 rules), values are
// trimmed of spaces and tabs and lose one pair of matching surrounding quotes, lines starting with ';' are
// comments. A file that starts with a UTF-16LE byte-order mark is read as UTF-16, any other as Windows-1251.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lu {

// The form of a file's bytes; a file is written back in the form it was read in.
enum class IniTextForm { Cp1251, Utf16 };

// One INI file held in memory. Values are kept as 16-bit text whatever the file's form: value() gives them
// as Windows-1251 bytes (as the byte-string functions of the original platform do: characters the code page
// lacks become '?'), wideValue() as UTF-16 code units (as the wide functions do; a Windows-1251 file's bytes
// are converted). Section and key arguments are Windows-1251 names.
class IniFile {
 public:
  IniFile();
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;

  // Reads a file's bytes. Damaged input (NUL bytes, an odd-length UTF-16 file, absurdly long lines or files)
  // gets a log line naming `nameForLog`, and whatever could be read is kept.
  static IniFile parse(std::string_view bytes, std::string_view nameForLog = {});

  IniTextForm form() const;

  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  std::optional<std::u16string> wideValue(std::string_view section, std::string_view key) const;
  std::string valueOr(std::string_view section, std::string_view key, std::string_view fallback) const;

  // Sets one key (the first of duplicates; the others go), adding the section and key at the end when
  // missing.
  void setValue(std::string_view section, std::string_view key, std::string_view cp1251Value);
  void setWideValue(std::string_view section, std::string_view key, std::u16string_view value);

  // The file's bytes in its own form: Windows-1251, or UTF-16LE with its byte-order mark.
  std::string serialize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Largest file read; the rest of a longer file is ignored with a log line.
inline constexpr size_t kMaxIniFileBytes = 16 * 1024 * 1024;
// Longest line kept; a longer line is cut with a log line.
inline constexpr size_t kMaxIniLineChars = 65535;

// Reads the INI file named by a game path (any separators, any letter case) under `base`. nullopt, without a
// log line, when there is no such file.
std::optional<IniFile> readIniFile(std::string_view gamePath, const std::filesystem::path& base = {});

// Reads the INI file at a host path; nullopt when missing. Falls back to its ".bak" backup (see safe_file.h).
std::optional<IniFile> readIniFileAt(const std::filesystem::path& file);

// Writes one key into the file at the host path `file`, keeping the rest of the file (creating it when
// missing), through the crash-safe writer. False, with a log line, when it cannot be written.
bool writeIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view cp1251Value);
bool writeIniWideValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       std::u16string_view value);

// Saves a whole in-memory file to a host path through the crash-safe writer.
bool saveIniFile(const IniFile& ini, const std::filesystem::path& file);

}  // namespace lu

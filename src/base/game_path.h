// The one resolver for game-relative paths. Games come from Windows: their paths use '\' and name files
// in any letter case. Every subsystem that opens a game file (pictures, sounds, settings, language files,
// scripts' USES/INCLUDE, the archive) goes through here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lu {

// Finds an existing file or folder named by a game-relative path, relative to `base` (the working directory
// when empty). Accepts '\' and '/' as separators; each component that does not exist as spelled is matched
// case-insensitively (ASCII and Windows-1251 Cyrillic letters) against the folder's entries. Names given in
// Windows-1251 also match entries stored in UTF-8. Returns nullopt when some component has no match.
std::optional<std::filesystem::path> resolveGamePath(std::string_view gamePath,
                                                     const std::filesystem::path& base = {});

// Like resolveGamePath, for a file about to be written: the folders must exist (matched as above); the last
// component keeps an existing file's spelling when one matches, else the given spelling.
std::optional<std::filesystem::path> resolveGamePathForWrite(std::string_view gamePath,
                                                             const std::filesystem::path& base = {});

// The path with every '\' turned into '/', nothing else changed.
std::string withForwardSlashes(std::string_view gamePath);

// Drops every cached folder listing. Listings are also refreshed when a folder's modification time changes.
void clearGamePathCache();

}  // namespace lu

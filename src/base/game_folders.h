// Where a game's files live: the game folder, read-only as far as the player cares, and the writable folder
// that receives everything the game writes (settings, saved state, the script error log, DelFile). In
// portable mode both are the same folder. The player's own files are read from the writable folder first and
// fall back to the game folder's copy; nothing is ever written or deleted outside the writable folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lu {

class GameFolders {
 public:
  // Writes go to the game folder itself.
  static GameFolders portable(const std::filesystem::path& gameFolder);
  // Writes go to dataHome/luplayer/<writableFolderName(...)>; dataHome defaults to userDataHome().
  static GameFolders perUser(const std::filesystem::path& gameFolder, std::string_view gameFileName,
                             const std::filesystem::path& dataHome);
  static GameFolders perUser(const std::filesystem::path& gameFolder, std::string_view gameFileName);

  const std::filesystem::path& gameFolder() const { return gameFolder_; }
  const std::filesystem::path& writableFolder() const { return writableFolder_; }
  bool isPortable() const { return gameFolder_ == writableFolder_; }

  // A game file (picture, language file...) named by a game path, in the game folder.
  std::optional<std::filesystem::path> findGameFile(std::string_view gamePath) const;

  // One of the player's own files (settings, saved state): the writable folder's copy when there is one,
  // else the game folder's. nullopt when neither exists or the name leaves the folder (logged).
  std::optional<std::filesystem::path> findPlayerFile(std::string_view gamePath) const;

  // The host path at which the player's file named by a game path is written: existing files and folders are
  // matched in any letter case, new ones keep the given spelling; missing folders (the writable folder too)
  // are created. nullopt, with a log line, when the name is absolute or leaves the writable folder.
  std::optional<std::filesystem::path> pathForWriting(std::string_view gamePath) const;

  // Reads a player's file (writable folder first, its backup when damaged, then the game folder's copy).
  std::optional<std::string> readPlayerFile(std::string_view gamePath) const;
  // Writes a player's file crash-safely inside the writable folder. False (logged) when refused or failed.
  bool writePlayerFile(std::string_view gamePath, std::string_view bytes) const;
  // Deletes a player's file (and its backup) inside the writable folder; a missing file is not an error.
  // False (logged) when the name is refused or the file cannot be deleted. The game folder's copy is never
  // touched.
  bool deletePlayerFile(std::string_view gamePath) const;

 private:
  GameFolders(std::filesystem::path gameFolder, std::filesystem::path writableFolder);
  std::filesystem::path gameFolder_;
  std::filesystem::path writableFolder_;
};

// $XDG_DATA_HOME, or ~/.local/share when it is unset or empty (or not absolute, as the XDG rules require).
std::filesystem::path userDataHome();

// The 32-bit FNV-1a hash (offset basis 2166136261, prime 16777619) of the bytes.
uint32_t fnv1a32(std::string_view bytes);

// The writable folder's name for a game: the game file's name in lower case (ASCII letters), a '-', and the
// FNV-1a hash of the game folder's absolute, normalised path as 8 lower-case hex digits:
// "sample.luf-1a2b3c4d".
std::string writableFolderName(std::string_view gameFileName, const std::filesystem::path& gameFolder);

// The components of a game path inside a folder, with "." dropped and ".." applied; nullopt when the path is
// absolute (a leading separator or a drive letter) or ".." leaves the folder.
std::optional<std::string> confinedGamePath(std::string_view gamePath);

}  // namespace lu

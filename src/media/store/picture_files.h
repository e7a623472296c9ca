// Where the files of one picture load come from. A picture is taken from disk when its file exists there
// (through resolveGamePath), else from the resource archive; once it came from the archive, its description
// and companion files are looked for in the archive too. Used by the picture loader.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lu {

class ResourceArchive;

class PictureFiles {
 public:
  // `archive` may be null (no fallback); `base` is the game folder (the working directory when empty).
  explicit PictureFiles(const ResourceArchive* archive, std::filesystem::path base = {});

  // Chooses where the picture `name` comes from: disk when the file exists, else the archive when it holds
  // a record under the upper-cased name. False when neither has it.
  bool locatePicture(std::string_view name);
  bool fromArchive() const { return fromArchive_; }

  // Whether `name` exists in the chosen place (disk or archive).
  bool exists(std::string_view name) const;
  // The whole contents of `name` from the chosen place; nullopt (logged) when it cannot be read.
  std::optional<std::string> read(std::string_view name) const;

 private:
  std::optional<std::filesystem::path> findOnDisk(std::string_view name) const;

  const ResourceArchive* archive_;
  std::filesystem::path base_;
  bool fromArchive_ = false;
};

// Reads a whole file; nullopt (logged) when it cannot be opened or read, or is larger than the limit.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace lu

// A temporary game folder for media-store tests: files are written into it by game-relative name and the
// folder is removed when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lu::testing {

class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to the game-relative `name` ('\' or '/' separators), creating folders as needed.
  void write(std::string_view name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace lu::testing

// Temporary game folders for tests.
#include "game_folder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "base/game_path.h"

namespace lu::testing {

// The name joins the process id with a counter shared by every instance, so folders made by
// parallel test processes, or several folders in one test, get distinct paths; anything already at
// that path is removed first.
GameFolder::GameFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("lu_store_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

// The error_code overload of remove_all keeps a failed removal from throwing out of the
// destructor.
GameFolder::~GameFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  clearGamePathCache();
}

// An ofstream does not throw on failure, so the stream state is checked after the write and a
// failed open or write becomes an exception.
void GameFolder::write(std::string_view name, const std::string& bytes) const {
  const std::filesystem::path target = path_ / withForwardSlashes(name);
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + target.string());
}

}  // namespace lu::testing

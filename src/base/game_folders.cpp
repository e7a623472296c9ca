// The game folder and the writable folder: path confinement, read fallback, creation on first write.
#include "base/game_folders.h"

#include <cstdlib>
#include <vector>

#include "base/game_path.h"
#include "base/log.h"
#include "base/safe_file.h"

namespace fs = std::filesystem;

namespace lu {
namespace {

// An empty folder stands for the current directory. For example, "/games/x/" normalises to a path
// whose last name is empty, and parent_path turns it into "/games/x". The root "/" is kept as it
// is.
fs::path absoluteFolder(const fs::path& folder) {
  std::error_code ec;
  fs::path result = fs::absolute(folder.empty() ? fs::path(".") : folder, ec).lexically_normal();
  if (result.has_filename() || result == result.root_path()) return result;
  return result.parent_path();  // drops the empty name a trailing separator leaves
}

void logRefused(std::string_view gamePath, const char* why) {
  logWarning(strFormat("refused to write or delete \"%.*s\": %s", static_cast<int>(gamePath.size()),
                       gamePath.data(), why));
}

// True when `file`, with symbolic links followed as far as it exists, lies inside `folder`.
bool staysInside(const fs::path& file, const fs::path& folder) {
  // weakly_canonical follows links for the part of the path that exists and normalises the rest. A
  // link inside the folder that points elsewhere therefore no longer compares equal component by
  // component.
  std::error_code ec;
  const fs::path realFolder = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path realFile = fs::weakly_canonical(file, ec);
  if (ec) return false;
  auto f = realFolder.begin();
  auto p = realFile.begin();
  // Each component of the folder must match the file's component at the same place; a file shorter
  // than the folder fails.
  for (; f != realFolder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == realFile.end() || *f != *p) return false;
  }
  // At least one more component is required, so the folder itself does not count as inside.
  return p != realFile.end();
}

}  // namespace

uint32_t fnv1a32(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (char c : bytes) {
    // Each byte is widened through unsigned char, so bytes above 127 hash the same whether char is
    // signed or not.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string writableFolderName(std::string_view gameFileName, const fs::path& gameFolder) {
  std::string name(gameFileName);
  for (char& c : name) {
    // Only ASCII letters are lowered; every other byte is kept as given.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (name.empty()) name = "game";
  // The hash is taken over the absolute, normalised folder, so "x/" and "x" give one name, while
  // the same game copied to two folders gets two.
  return name + strFormat("-%08x", fnv1a32(absoluteFolder(gameFolder).string()));
}

fs::path userDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg);
  const char* home = std::getenv("HOME");
  // "/tmp" stands in when HOME is unset or empty.
  return fs::path(home != nullptr && home[0] != '\0' ? home : "/tmp") / ".local" / "share";
}

std::optional<std::string> confinedGamePath(std::string_view gamePath) {
  if (!gamePath.empty() && (gamePath.front() == '/' || gamePath.front() == '\\')) return std::nullopt;
  if (gamePath.size() >= 2 && gamePath[1] == ':') return std::nullopt;  // a drive letter
  std::vector<std::string> parts;
  std::string current;
  // flush applies one component. ".." drops the previous one and fails when there is none; "." and
  // empty components (from doubled separators) vanish. For example, "a//./b" gives "a/b", and
  // "a/../../b" fails at the second "..".
  auto flush = [&]() -> bool {
    if (current == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!current.empty() && current != ".") {
      parts.push_back(current);
    }
    current.clear();
    return true;
  };
  for (char c : gamePath) {
    if (c == '/' || c == '\\') {
      if (!flush()) return std::nullopt;
    } else {
      current.push_back(c);
    }
  }
  // The final flush takes the last component. A path that reduces to nothing, such as "." or
  // "a/..", is refused.
  if (!flush() || parts.empty()) return std::nullopt;
  std::string joined;
  for (const std::string& part : parts) {
    // Components are rejoined with '/', so backslashes in the input come out as forward slashes.
    if (!joined.empty()) joined.push_back('/');
    joined += part;
  }
  return joined;
}

GameFolders::GameFolders(fs::path gameFolder, fs::path writableFolder)
    : gameFolder_(std::move(gameFolder)), writableFolder_(std::move(writableFolder)) {}

GameFolders GameFolders::portable(const fs::path& gameFolder) {
  fs::path folder = absoluteFolder(gameFolder);
  return GameFolders(folder, folder);
}

GameFolders GameFolders::perUser(const fs::path& gameFolder, std::string_view gameFileName,
                                 const fs::path& dataHome) {
  return GameFolders(absoluteFolder(gameFolder),
                     absoluteFolder(dataHome) / "luplayer" / writableFolderName(gameFileName, gameFolder));
}

GameFolders GameFolders::perUser(const fs::path& gameFolder, std::string_view gameFileName) {
  return perUser(gameFolder, gameFileName, userDataHome());
}

std::optional<fs::path> GameFolders::findGameFile(std::string_view gamePath) const {
  return resolveGamePath(gamePath, gameFolder_);
}

std::optional<fs::path> GameFolders::findPlayerFile(std::string_view gamePath) const {
  std::optional<std::string> inside = confinedGamePath(gamePath);
  if (!inside) {
    logWarning(strFormat("refused to read \"%.*s\": outside the game's folders",
                         static_cast<int>(gamePath.size()), gamePath.data()));
    return std::nullopt;
  }
  // The writable folder's copy wins over the one shipped in the game folder.
  if (std::optional<fs::path> own = resolveGamePath(*inside, writableFolder_)) return own;
  return resolveGamePath(*inside, gameFolder_);
}

std::optional<fs::path> GameFolders::pathForWriting(std::string_view gamePath) const {
  std::optional<std::string> inside = confinedGamePath(gamePath);
  if (!inside) {
    logRefused(gamePath, "absolute, or leaves the writable folder");
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(writableFolder_, ec);
  if (ec) {
    logError(strFormat("cannot create the folder %s: %s", writableFolder_.c_str(), ec.message().c_str()));
    return std::nullopt;
  }
  // Folders on the way: an existing one in any letter case, else created with the given spelling.
  fs::path current = writableFolder_;
  std::string_view rest = *inside;
  // Each pass consumes one folder component; when the loop ends, rest holds only the file name.
  for (size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
    const std::string part(rest.substr(0, slash));
    rest.remove_prefix(slash + 1);
    std::optional<fs::path> existing = resolveGamePath(part, current);
    current = existing ? *existing : current / part;
    fs::create_directories(current, ec);
    if (ec) {
      logError(strFormat("cannot create the folder %s: %s", current.c_str(), ec.message().c_str()));
      return std::nullopt;
    }
  }
  std::optional<fs::path> target = resolveGamePathForWrite(rest, current);
  // confinedGamePath already rejected "..", but a linked folder or file can still lead out, which
  // staysInside catches after resolution.
  if (!target || !staysInside(*target, writableFolder_)) {
    logRefused(gamePath, "leaves the writable folder");
    return std::nullopt;
  }
  return target;
}

std::optional<std::string> GameFolders::readPlayerFile(std::string_view gamePath) const {
  std::optional<std::string> inside = confinedGamePath(gamePath);
  if (!inside) return std::nullopt;
  // The writable copy (or its backup) first, so a damaged save still finds its previous version.
  fs::path own = resolveGamePath(*inside, writableFolder_).value_or(writableFolder_ / *inside);
  if (std::optional<std::string> bytes = readFileWithBackup(own)) return bytes;
  // The game folder's copy is read directly, without any backup fallback.
  if (std::optional<fs::path> shipped = resolveGamePath(*inside, gameFolder_))
    return readFileIfPresent(*shipped);
  return std::nullopt;
}

bool GameFolders::writePlayerFile(std::string_view gamePath, std::string_view bytes) const {
  std::optional<fs::path> target = pathForWriting(gamePath);
  return target && writeFileSafely(*target, bytes);
}

bool GameFolders::deletePlayerFile(std::string_view gamePath) const {
  std::optional<std::string> inside = confinedGamePath(gamePath);
  if (!inside) {
    logRefused(gamePath, "absolute, or leaves the writable folder");
    return false;
  }
  std::optional<fs::path> target = resolveGamePath(*inside, writableFolder_);
  // A file that does not exist counts as already deleted.
  if (!target) return true;
  if (!staysInside(*target, writableFolder_)) {
    logRefused(gamePath, "leaves the writable folder");
    return false;
  }
  std::error_code ec;
  // symlink_status looks at the link itself, so a link to a folder is not refused here.
  if (fs::is_directory(fs::symlink_status(*target, ec))) {
    logRefused(gamePath, "names a folder");
    return false;
  }
  // The backup goes too: otherwise reading the file would bring back what the game deleted.
  fs::remove(backupPathFor(*target), ec);
  fs::remove(*target, ec);
  if (ec) {
    logError(strFormat("cannot delete %s: %s", target->c_str(), ec.message().c_str()));
    return false;
  }
  return true;
}

}  // namespace lu

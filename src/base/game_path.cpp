// Game-relative path resolution with case-insensitive matching and cached folder listings.
#include "base/game_path.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/text_encoding.h"

namespace fs = std::filesystem;

namespace lu {
namespace {

// The comparison key of a name: Windows-1251 bytes folded to lower case. Names on disk that are valid UTF-8
// are converted to Windows-1251 first, so a Cyrillic name typed in the game file finds a UTF-8 file name.
std::string foldKey(std::string_view name, bool fromDisk) {
  std::string bytes(name);
  if (fromDisk && isValidUtf8(bytes)) {
    bool lossless = false;
    std::string converted = utf8ToCp1251(bytes, &lossless);
    if (lossless) bytes = std::move(converted);
  }
  for (char& c : bytes) c = static_cast<char>(cp1251Lower(static_cast<unsigned char>(c)));
  return bytes;
}

struct FolderListing {
  fs::file_time_type modified;
  std::unordered_map<std::string, std::string> byKey;  // folded name -> first entry name with that key
};

std::mutex cacheMutex;
std::unordered_map<std::string, FolderListing> cache;

// The entry of `folder` matching `component` case-insensitively, or empty when none matches.
std::string findEntry(const fs::path& folder, const std::string& component) {
  std::error_code ec;
  const fs::file_time_type modified = fs::last_write_time(folder, ec);
  if (ec) return {};
  std::lock_guard<std::mutex> lock(cacheMutex);
  FolderListing& listing = cache[folder.string()];
  if (listing.byKey.empty() || listing.modified != modified) {
    listing.byKey.clear();
    listing.modified = modified;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      names.push_back(it->path().filename().string());
    }
    // Sorted so that the choice between names differing only in case does not depend on the file system.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) listing.byKey.emplace(foldKey(name, true), name);
  }
  auto found = listing.byKey.find(foldKey(component, false));
  return found == listing.byKey.end() ? std::string() : found->second;
}

std::vector<std::string> splitComponents(std::string_view gamePath) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : gamePath) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// Resolves one component inside `folder`; empty when it does not exist in any spelling.
std::optional<fs::path> resolveComponent(const fs::path& folder, const std::string& component) {
  if (component == "." || component == "..") return folder / component;
  std::error_code ec;
  fs::path exact = folder / component;
  if (fs::exists(exact, ec)) return exact;
  std::string utf8 = cp1251ToUtf8(component);
  if (utf8 != component) {
    fs::path converted = folder / utf8;
    if (fs::exists(converted, ec)) return converted;
  }
  std::string entry = findEntry(folder.empty() ? fs::path(".") : folder, component);
  if (entry.empty()) return std::nullopt;
  return folder / entry;
}

fs::path startFolder(std::string_view gamePath, const fs::path& base) {
  if (!gamePath.empty() && gamePath.front() == '/') return fs::path("/");
  return base;
}

}  // namespace

std::string withForwardSlashes(std::string_view gamePath) {
  std::string result(gamePath);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

std::optional<fs::path> resolveGamePath(std::string_view gamePath, const fs::path& base) {
  std::vector<std::string> parts = splitComponents(gamePath);
  if (parts.empty()) return std::nullopt;
  fs::path current = startFolder(gamePath, base);
  for (const std::string& part : parts) {
    std::optional<fs::path> next = resolveComponent(current, part);
    if (!next) return std::nullopt;
    current = std::move(*next);
  }
  return current;
}

std::optional<fs::path> resolveGamePathForWrite(std::string_view gamePath, const fs::path& base) {
  std::vector<std::string> parts = splitComponents(gamePath);
  if (parts.empty()) return std::nullopt;
  fs::path current = startFolder(gamePath, base);
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    std::optional<fs::path> next = resolveComponent(current, parts[i]);
    if (!next) return std::nullopt;
    current = std::move(*next);
  }
  if (std::optional<fs::path> existing = resolveComponent(current, parts.back())) return existing;
  return current / parts.back();
}

void clearGamePathCache() {
  std::lock_guard<std::mutex> lock(cacheMutex);
  cache.clear();
}

}  // namespace lu

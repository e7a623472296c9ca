// The table of native routines: registration by trimmed, upper-cased name, lookup by exact name.
#include "script/functions.h"

namespace lu {

namespace {

// Strips every byte at or below the space character from both ends, so control characters go as
// well as blanks: " sqr\t" becomes "sqr".
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool TFuncList::RegisterFunction(std::string_view name, NativeFunc routine) {
  // The key is trimmed and upper-cased, so " sqr " and "SQR" name one entry; Find expects a name
  // already in this form.
  const std::string key = upperAscii(trimmed(name));
  const auto it = index_.find(key);
  if (it != index_.end()) {
    if (routine) {
      entries_[it->second].routine = std::move(routine);
    } else {
      // Erasing shifts every later entry down by one, so the stored positions are stale; the map
      // is rebuilt from the vector, and the version changes because the set of names shrank.
      // Replacing a routine keeps the version, since no name came or went.
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
      index_.clear();
      for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].name, i);
      version_ = nextNameSetVersion();
    }
    return true;
  }
  // Only new names are checked; an existing key passed this check when it was added.
  if (!isValidVariableName(key)) return false;
  if (!routine) return true;  // removing a name that is not there changes nothing
  index_.emplace(key, entries_.size());
  entries_.push_back(Entry{key, std::move(routine)});
  version_ = nextNameSetVersion();
  return true;
}

const NativeFunc* TFuncList::Find(std::string_view upperName) const {
  // An empty table answers without a map lookup.
  if (entries_.empty()) return nullptr;
  const auto it = index_.find(upperName);
  return it == index_.end() ? nullptr : &entries_[it->second].routine;
}

TFuncList::TFuncList(TFuncList&& other) noexcept
    : entries_(std::move(other.entries_)), index_(std::move(other.index_)), version_(other.version_) {
  other.Clear();
}

TFuncList& TFuncList::operator=(TFuncList&& other) noexcept {
  if (this != &other) {
    entries_ = std::move(other.entries_);
    index_ = std::move(other.index_);
    version_ = nextNameSetVersion();
    other.Clear();
  }
  return *this;
}

void TFuncList::Clear() {
  entries_.clear();
  index_.clear();
  version_ = nextNameSetVersion();
}

}  // namespace lu

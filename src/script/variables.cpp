// Variable lists: an ordered vector with a name index, plus a count of array elements per array name so that
// "does an array A exist" needs no scan of the list.
#include "script/variables.h"

#include <atomic>

namespace lu {

namespace {

// The array name of an element name ("A" for "A[1,2]"), or empty when the name has no "[".
std::string_view arrayNameOf(std::string_view name) {
  const size_t bracket = name.find('[');
  return bracket == std::string_view::npos ? std::string_view() : name.substr(0, bracket);
}

// Lists up to this size are scanned; longer ones keep a hash index.
constexpr size_t kIndexThreshold = 8;

}  // namespace

bool isValidVariableName(std::string_view name) {
  if (name.empty()) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!isIdentifierChar(first) || (first >= '0' && first <= '9')) return false;
  size_t i = 1;
  while (i < name.size() && name[i] != '[') {
    if (!isIdentifierChar(static_cast<unsigned char>(name[i]))) return false;
    ++i;
  }
  if (i == name.size()) return true;
  // After "[": digits, "-" and ","; "]" only as the last byte.
  for (++i; i < name.size(); ++i) {
    const char c = name[i];
    if (c == ']') return i + 1 == name.size();
    if (!((c >= '0' && c <= '9') || c == '-' || c == ',')) return false;
  }
  return true;
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

uint64_t nextNameSetVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// A copy keeps room for a few more names: procedure calls copy the caller's list and then add their
// parameters and RESULT.
TVarList::TVarList(const TVarList& other) : index_(other.index_), arrays_(other.arrays_), version_(other.version_) {
  records_.reserve(other.records_.size() + 8);
  records_.assign(other.records_.begin(), other.records_.end());
}

TVarList& TVarList::operator=(const TVarList& other) {
  if (this != &other) {
    records_ = other.records_;
    index_ = other.index_;
    arrays_ = other.arrays_;
    version_ = other.version_;  // the same names in the same places
  }
  return *this;
}

TVarList::TVarList(TVarList&& other) noexcept
    : records_(std::move(other.records_)),
      index_(std::move(other.index_)),
      arrays_(std::move(other.arrays_)),
      version_(other.version_) {
  other.Clear();
}

TVarList& TVarList::operator=(TVarList&& other) noexcept {
  if (this != &other) {
    records_ = std::move(other.records_);
    index_ = std::move(other.index_);
    arrays_ = std::move(other.arrays_);
    version_ = other.version_;
    other.Clear();
  }
  return *this;
}

void TVarList::Clear() {
  records_.clear();
  // Clearing an empty map still wipes its buckets; lists emptied by a move have nothing to clear.
  if (!index_.empty()) index_.clear();
  if (!arrays_.empty()) arrays_.clear();
  version_ = nextNameSetVersion();
}

int TVarList::IndexOf(std::string_view name) const {
  // Small lists are faster to scan than to hash.
  if (records_.size() <= kIndexThreshold) {
    for (size_t i = 0; i < records_.size(); ++i) {
      const std::string& candidate = records_[i].name;
      if (candidate.size() == name.size() && (name.empty() || candidate[0] == name[0]) && candidate == name)
        return static_cast<int>(i);
    }
    return -1;
  }
  const auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

void TVarList::Append(VarRecord record) {
  const auto position = static_cast<int>(records_.size());
  const std::string_view array = arrayNameOf(record.name);
  const auto known = array.empty() ? arrays_.end() : arrays_.find(array);
  if (known != arrays_.end()) {
    ++known->second;  // positions and the sets of plain and array names stay as they were
  } else {
    if (!array.empty()) arrays_.emplace(std::string(array), 1);
    version_ = nextNameSetVersion();
  }
  if (records_.size() >= kIndexThreshold) {
    if (index_.empty()) {
      for (size_t i = 0; i < records_.size(); ++i) index_.emplace(records_[i].name, static_cast<int>(i));
    }
    index_.emplace(record.name, position);
  }
  records_.push_back(std::move(record));
}

bool TVarList::AddVar(const VarRecord& record, const DottedNameWarning& warn) {
  if (Exists(record.name)) return true;
  if (!isValidVariableName(record.name)) return false;
  if (warn && record.name.find('.') != std::string::npos) warn(record.name);
  Append(record);
  return true;
}

const VarRecord* TVarList::FindLocal(std::string_view name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &records_[static_cast<size_t>(i)];
}

VarRecord* TVarList::FindLocal(std::string_view name) {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &records_[static_cast<size_t>(i)];
}

bool TVarList::SetExisting(std::string_view name, const ScriptValue& value) {
  VarRecord* record = FindLocal(name);
  if (!record) return false;
  record->value = value;
  return true;
}

bool TVarList::Remove(std::string_view name) {
  const int i = IndexOf(name);
  if (i < 0) return false;
  records_.erase(records_.begin() + i);
  rebuildIndex();
  version_ = nextNameSetVersion();
  return true;
}

void TVarList::CopyInto(TVarList& other, const DottedNameWarning& warn) const {
  for (const VarRecord& record : records_) other.AddVar(record, warn);
}

bool TVarList::HasArray(std::string_view name) const {
  if (arrays_.empty()) return false;
  return arrays_.find(name) != arrays_.end();
}

void TVarList::rebuildIndex() {
  index_.clear();
  arrays_.clear();
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_.size() > kIndexThreshold) index_.emplace(records_[i].name, static_cast<int>(i));
    const std::string_view array = arrayNameOf(records_[i].name);
    if (!array.empty()) ++arrays_[std::string(array)];
  }
}

}  // namespace lu

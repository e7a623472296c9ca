// Variable lists: an ordered vector with a name index, plus per array name its elements by subscript, so that
// "does an array A exist" needs no scan and "A[5]" is found without building or hashing its name. Elements
// with other subscripts ("A[-1]", "A[1,2]", far-off ones) stay in the name index.
#include "script/variables.h"

#include <atomic>
#include <charconv>

namespace lu {

namespace {

// The array name of an element name ("A" for "A[1,2]"), or empty when the name has no "[".
std::string_view arrayNameOf(std::string_view name) {
  const size_t bracket = findByte(name, '[');
  return bracket == std::string_view::npos ? std::string_view() : name.substr(0, bracket);
}

// Byte-wise equality of two names, faster than a library compare for the few bytes names have.
inline bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Lists up to this size are scanned; longer ones keep a hash index.
constexpr size_t kIndexThreshold = 8;
// How far past twice its known subscripts an array's element may be and still be kept by subscript.
constexpr size_t kSubscriptSlack = 1024;

// "A[12]": the array name and a non-negative subscript written without sign or leading zeros, the way an
// element name is built from a number. False for every other name.
bool plainSubscriptOf(std::string_view name, std::string_view& array, int32_t& subscript) {
  if (name.size() < 4 || name.back() != ']') return false;
  const size_t bracket = name.find('[');
  if (bracket == std::string_view::npos || bracket == 0) return false;
  const std::string_view digits = name.substr(bracket + 1, name.size() - bracket - 2);
  if (digits.empty() || digits.size() > 9 || (digits[0] == '0' && digits.size() > 1)) return false;
  int32_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  array = name.substr(0, bracket);
  subscript = value;
  return true;
}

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

namespace {

// Lists of one version hold the same names in the same places, so appending one name to lists of the same
// version and size may give them one new version again. A procedure call that adds its parameters to a copy
// of the caller's list then makes the same versions on every call, and the places its body found stay valid.
// Remembered in a small table; a forgotten append only takes a new version, which is always safe.
struct RememberedAppend {
  uint64_t from = 0;
  size_t size = 0;
  std::string name;
  uint64_t to = 0;
};

uint64_t versionAfterAppend(uint64_t version, size_t size, const std::string& name) {
  thread_local std::array<RememberedAppend, 64> table;
  const size_t slot = (version * 0x9E3779B97F4A7C15ull + size + name.size() * 31) >> 58;
  RememberedAppend& entry = table[slot];
  if (entry.from == version && entry.size == size && sameName(entry.name, name)) return entry.to;
  entry.from = version;
  entry.size = size;
  entry.name = name;
  entry.to = nextNameSetVersion();
  return entry.to;
}

}  // namespace

// A copy keeps room for a few more names: procedure calls copy the caller's list and then add their
// parameters and RESULT (the copy assignment below does the same).
TVarList::TVarList(const TVarList& other)
    : index_(other.index_), indexed_(other.indexed_), arrays_(other.arrays_), version_(other.version_) {
  records_.reserve(other.records_.size() + 8);
  records_.assign(other.records_.begin(), other.records_.end());
}

TVarList& TVarList::operator=(const TVarList& other) {
  if (this != &other) {
    if (records_.capacity() < other.records_.size() + 8) records_.reserve(other.records_.size() + 8);
    records_ = other.records_;
    // Assigning an empty map still wipes the buckets; procedure calls copy small lists with empty maps.
    if (!index_.empty() || !other.index_.empty()) index_ = other.index_;
    indexed_ = other.indexed_;
    if (!arrays_.empty() || !other.arrays_.empty()) arrays_ = other.arrays_;
    version_ = other.version_;  // the same names in the same places
  }
  return *this;
}

TVarList::TVarList(TVarList&& other) noexcept
    : records_(std::move(other.records_)),
      index_(std::move(other.index_)),
      indexed_(other.indexed_),
      arrays_(std::move(other.arrays_)),
      version_(other.version_) {
  other.Clear();
}

TVarList& TVarList::operator=(TVarList&& other) noexcept {
  if (this != &other) {
    records_ = std::move(other.records_);
    index_ = std::move(other.index_);
    indexed_ = other.indexed_;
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
  indexed_ = false;
  version_ = nextNameSetVersion();
}

int TVarList::IndexOf(std::string_view name) const {
  // Small lists are faster to scan than to hash.
  if (!indexed_) {
    for (size_t i = 0; i < records_.size(); ++i) {
      const std::string& candidate = records_[i].name;
      if (sameName(candidate, name)) return static_cast<int>(i);
    }
    return -1;
  }
  std::string_view array;
  int32_t subscript = 0;
  if (plainSubscriptOf(name, array, subscript)) {
    const int found = ElementIndexOf(array, subscript);
    if (found >= 0) return found;
  }
  return hashedIndexOf(name);
}

int TVarList::hashedIndexOf(std::string_view name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

int TVarList::ElementIndexOf(std::string_view array, int32_t subscript) const {
  if (subscript >= 0 && !array.empty()) {
    if (arrays_.empty()) return -1;
    const auto it = arrays_.find(array);
    if (it == arrays_.end()) return -1;  // every element name registers its array
    const ArrayElements& elements = it->second;
    const auto at = static_cast<size_t>(subscript);
    if (at < elements.bySubscript.size() && elements.bySubscript[at] >= 0) return elements.bySubscript[at];
    if (elements.complete) return -1;
  }
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, subscript);
  std::string name;
  name.reserve(array.size() + 13);
  name.append(array);
  name += '[';
  name.append(digits, written.ptr);
  name += ']';
  if (!indexed_) return IndexOf(name);
  return hashedIndexOf(name);
}

bool TVarList::trackElement(int position, ArrayElements& elements) {
  std::string_view plain;
  int32_t subscript = 0;
  if (!plainSubscriptOf(records_[static_cast<size_t>(position)].name, plain, subscript)) return false;
  return trackAt(position, elements, static_cast<size_t>(subscript));
}

bool TVarList::trackAt(int position, ArrayElements& elements, size_t at) {
  std::vector<int>& slots = elements.bySubscript;
  if (at >= slots.size()) {
    // Subscripts far beyond the elements seen stay in the hash index, so that memory follows the element
    // count.
    if (at > 2 * slots.size() + kSubscriptSlack) {
      elements.complete = false;
      return false;
    }
    slots.resize(at + 1, -1);
  }
  if (slots[at] >= 0) return false;  // a repeated name (Append does not check): the first one is found
  slots[at] = position;
  return true;
}

void TVarList::AppendElement(std::string name, std::string_view array, int32_t subscript, ScriptValue value) {
  records_.push_back(VarRecord{std::move(name), std::move(value)});
  const auto position = static_cast<int>(records_.size() - 1);
  auto known = arrays_.find(array);
  if (known == arrays_.end()) {
    known = arrays_.emplace(std::string(array), ArrayElements{}).first;
    version_ = versionAfterAppend(version_, records_.size() - 1, records_.back().name);
  }
  ++known->second.count;
  const bool tracked = subscript >= 0 && trackAt(position, known->second, static_cast<size_t>(subscript));
  finishAppend(position, tracked);
}

void TVarList::Append(VarRecord record) {
  records_.push_back(std::move(record));
  const auto position = static_cast<int>(records_.size() - 1);
  const std::string_view array = arrayNameOf(records_.back().name);
  bool tracked = false;
  if (array.empty()) {
    version_ = versionAfterAppend(version_, records_.size() - 1, records_.back().name);
  } else {
    auto known = arrays_.find(array);
    if (known == arrays_.end()) {
      known = arrays_.emplace(std::string(array), ArrayElements{}).first;
      version_ = versionAfterAppend(version_, records_.size() - 1, records_.back().name);
    }
    // One more element of a known array: positions and the sets of plain and array names stay as they were.
    ++known->second.count;
    tracked = trackElement(position, known->second);
  }
  finishAppend(position, tracked);
}

void TVarList::finishAppend(int position, bool tracked) {
  if (!indexed_ && records_.size() > kIndexThreshold) {
    indexed_ = true;
    for (int i = 0; i < position; ++i) indexHashed(i);
  }
  if (indexed_ && !tracked) index_.emplace(records_.back().name, position);
}

// Adds an existing record to index_ unless arrays_ finds it.
void TVarList::indexHashed(int position) {
  const std::string& name = records_[static_cast<size_t>(position)].name;
  std::string_view array;
  int32_t subscript = 0;
  if (plainSubscriptOf(name, array, subscript)) {
    const auto it = arrays_.find(array);
    if (it != arrays_.end()) {
      const std::vector<int>& slots = it->second.bySubscript;
      const auto at = static_cast<size_t>(subscript);
      if (at < slots.size() && slots[at] == position) return;
    }
  }
  index_.emplace(name, position);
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
  indexed_ = records_.size() > kIndexThreshold;
  for (size_t i = 0; i < records_.size(); ++i) {
    const std::string_view array = arrayNameOf(records_[i].name);
    bool tracked = false;
    if (!array.empty()) {
      ArrayElements& elements = arrays_[std::string(array)];
      ++elements.count;
      tracked = trackElement(static_cast<int>(i), elements);
    }
    if (indexed_ && !tracked) index_.emplace(records_[i].name, static_cast<int>(i));
  }
}

}  // namespace lu

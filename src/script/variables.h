// Named script values and the ordered lists that hold them: an interpreter's variables, the argument list of
// a native call, the variables an element keeps from its initialisation script. Names are unique within a
// list and compared byte by byte; new names are appended and positions never change while a script runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/value.h"

namespace lu {

struct VarRecord {
  std::string name;
  ScriptValue value;
};

// Whether a byte may appear in a script identifier: ".", digits, ASCII letters, "_", 0xA8, 0xB8, 0xC0-0xFF.
constexpr bool identifierByte(unsigned c) {
  return c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') ||
         c == 0xA8 || c == 0xB8 || c >= 0xC0;
}
inline constexpr auto kIdentifierBytes = [] {
  std::array<bool, 256> table{};
  for (unsigned c = 0; c < 256; ++c) table[c] = identifierByte(c);
  return table;
}();
inline bool isIdentifierChar(unsigned char c) { return kIdentifierBytes[c]; }

// text.find(c) for the short texts of names, where a plain loop beats a library call.
inline size_t findByte(std::string_view text, char c) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == c) return i;
  return std::string_view::npos;
}

// A valid variable name: identifier characters, not starting with a digit, optionally followed by one
// bracketed index list made of digits, "-" and "," (A, DURA.MENU.X, A[2,-1]).
bool isValidVariableName(std::string_view name);

// A number never handed out before: lists take a new one whenever the set of names they hold changes, so a
// cached name lookup stays valid exactly while the list's version is the one it was made under.
uint64_t nextNameSetVersion();

// Hashing that finds std::string keys from a std::string_view without building a string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
template <typename V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

// Upper-cases "a"-"z" only, the way the script lexer does; other bytes are kept.
std::string upperAscii(std::string_view text);

class TVarList {
 public:
  // Receives the name of every new variable whose name contains "." (the "Add var" warning).
  using DottedNameWarning = std::function<void(const std::string& name)>;

  TVarList() = default;
  TVarList(const TVarList& other);
  TVarList& operator=(const TVarList& other);
  TVarList(TVarList&& other) noexcept;
  TVarList& operator=(TVarList&& other) noexcept;

  // Changes whenever the list changes in a way that could alter where a name is, whether a plain name exists
  // or whether an array of some name exists: every change except new values and one more element appended to
  // an array that already has elements. Copies carry the version with the names. A lookup made under one
  // version stays true in every list of that version.
  uint64_t Version() const { return version_; }

  // Exchanges the whole contents, versions included, without the work of two moves.
  void Swap(TVarList& other) noexcept {
    records_.swap(other.records_);
    index_.swap(other.index_);
    std::swap(indexed_, other.indexed_);
    arrays_.swap(other.arrays_);
    std::swap(version_, other.version_);
  }

  void Clear();
  int Count() const { return static_cast<int>(records_.size()); }
  // Position of the name, or -1.
  int IndexOf(std::string_view name) const;
  // Position of the element named array "[" subscript "]" (as the decimal text of the subscript), or -1;
  // the common elements are found without building the name.
  int ElementIndexOf(std::string_view array, int32_t subscript) const;
  bool Exists(std::string_view name) const { return IndexOf(name) >= 0; }

  // True when the name exists (nothing changes) or was appended; false for an invalid name. A new dotted
  // name is reported to `warn` when one is given.
  bool AddVar(const VarRecord& record, const DottedNameWarning& warn = {});
  // AddVar without the warning; the host uses it to capture variables.
  bool AddOrKeep(const VarRecord& record) { return AddVar(record, {}); }
  // Appends without checking the name (argument lists, whose records are all named "VAR" or "VALUE").
  void Append(VarRecord record);
  // Append of the element `name`, which is array "[" subscript "]" and is not in the list yet.
  void AppendElement(std::string name, std::string_view array, int32_t subscript, ScriptValue value);

  // The record of that name, or nullptr.
  const VarRecord* FindLocal(std::string_view name) const;
  VarRecord* FindLocal(std::string_view name);  // the name of the record found must not be changed
  // Assigns when the name exists; false otherwise.
  bool SetExisting(std::string_view name, const ScriptValue& value);
  // Removes the named variable; false when there is none. Later positions move down by one.
  bool Remove(std::string_view name);
  // AddVar of every record, in order, into `other`.
  void CopyInto(TVarList& other, const DottedNameWarning& warn = {}) const;

  // Access that may rename the record, so the list takes a new version; ValueAt changes the value only.
  VarRecord& operator[](int index) {
    version_ = nextNameSetVersion();
    return records_[static_cast<size_t>(index)];
  }
  ScriptValue& ValueAt(int index) { return records_[static_cast<size_t>(index)].value; }
  const VarRecord& operator[](int index) const { return records_[static_cast<size_t>(index)]; }
  std::vector<VarRecord>::const_iterator begin() const { return records_.begin(); }
  std::vector<VarRecord>::const_iterator end() const { return records_.end(); }

  // Whether some variable's name starts with `name` followed by "[" (an array of that name exists).
  bool HasArray(std::string_view name) const;

 private:
  // What is known of the elements of one array name.
  struct ArrayElements {
    int count = 0;  // elements of any form ("A[1]", "A[1,2]", "A[-1]")
    // Position of "A[k]" at k for elements with a small non-negative subscript written plainly, or -1. Such
    // an element is kept here instead of in index_.
    std::vector<int> bySubscript;
    // Every such element is in bySubscript, so a subscript not there has no element.
    bool complete = true;
  };

  void rebuildIndex();
  // Keeps the element at `position` in its array's bySubscript when it can; true when it did.
  bool trackElement(int position, ArrayElements& elements);
  bool trackAt(int position, ArrayElements& elements, size_t subscript);
  // The index work of an append at `position`; `tracked` when arrays_ finds it.
  void finishAppend(int position, bool tracked);
  void indexHashed(int position);
  int hashedIndexOf(std::string_view name) const;

  std::vector<VarRecord> records_;
  // Names beyond kIndexThreshold records, except elements found through arrays_.
  NameMap<int> index_;
  bool indexed_ = false;
  // Names of arrays (text before "[") with their elements, so HasArray needs no scan.
  NameMap<ArrayElements> arrays_;
  uint64_t version_ = nextNameSetVersion();
};

}  // namespace lu

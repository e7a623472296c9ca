// Native routines callable from scripts: the routine signature and the per-interpreter table of routines
// by upper-cased name. Built-ins, game built-ins and level routines all register here.
// The interpreter calls a routine with its arguments (records named "VAR" or "VALUE") and writes the values
// of "VAR" arguments back into their variables after a successful call.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/variables.h"

namespace lu {

class TScriptor;

// Returns success; may set `result.value`, may change argument values, may throw ScriptError (the call then
// fails with the exception's message). Each routine checks its own argument count.
using NativeFunc = std::function<bool(TScriptor& scriptor, TVarList& args, VarRecord& result)>;

class TFuncList {
 public:
  struct Entry {
    std::string name;
    NativeFunc routine;
  };

  // Trims and upper-cases the name. An existing entry gets the new routine, or is removed when `routine` is
  // empty (true). Otherwise a new entry is appended when the name is a valid variable name (true), else
  // false.
  bool RegisterFunction(std::string_view name, NativeFunc routine);

  // The routine registered under an already upper-cased name, or nullptr.
  const NativeFunc* Find(std::string_view upperName) const;
  bool Exists(std::string_view upperName) const { return Find(upperName) != nullptr; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<Entry>& Entries() const { return entries_; }
  void Clear();
  // Changes whenever a name is added or removed (see nextNameSetVersion).
  uint64_t Version() const { return version_; }

  TFuncList() = default;
  TFuncList(const TFuncList&) = default;
  TFuncList& operator=(const TFuncList&) = default;
  TFuncList(TFuncList&& other) noexcept;
  TFuncList& operator=(TFuncList&& other) noexcept;

 private:
  std::vector<Entry> entries_;
  NameMap<size_t> index_;
  uint64_t version_ = nextNameSetVersion();
};

}  // namespace lu

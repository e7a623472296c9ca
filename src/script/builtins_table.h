// Built-ins as rows: a name, a routine and the argument counts it accepts. registerBuiltinRows wraps every
// routine so that the count is checked in one place, and BuiltinCall gives routines their arguments already
// converted (conversion failures throw ScriptError, which fails the call with the message).
// Used by every builtins_*.cpp family; relies on functions.h, scriptor.h and value.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "script/functions.h"
#include "script/value.h"

namespace lu {

class TScriptor;

// The arguments and result of one native call, with the conversions routines need.
class BuiltinCall {
 public:
  BuiltinCall(TScriptor& scriptor, TVarList& args, VarRecord& result)
      : scriptor_(scriptor), args_(args), result_(result) {}

  TScriptor& scriptor() { return scriptor_; }
  int count() const { return args_.Count(); }
  const ScriptValue& value(int index) const { return args_[index].value; }
  // Whether the argument was written as the name of an existing script variable.
  bool isVariable(int index) const { return args_[index].name == "VAR"; }

  int32_t integer(int index) const { return value(index).toInteger(); }
  double number(int index) const { return value(index).toFloat(); }
  std::string text(int index) const { return value(index).toText(); }
  // Converted to a float and cut toward zero, clamped to the 64-bit range.
  int64_t truncated(int index) const;

  // The new value of an argument; the interpreter stores it back when the argument is a variable.
  void setArgument(int index, ScriptValue value) { args_[index].value = std::move(value); }
  void setResult(ScriptValue value) { result_.value = std::move(value); }

 private:
  TScriptor& scriptor_;
  TVarList& args_;
  VarRecord& result_;
};

// Returns success; false (or a ScriptError) fails the call with "Invalid parameters, function NAME".
using BuiltinRoutine = bool (*)(BuiltinCall& call);

constexpr int kAnyCount = -1;

struct BuiltinRow {
  const char* name;
  BuiltinRoutine routine;
  int minArgs;
  int maxArgs;  // kAnyCount: no upper bound
};

// Registers every row; a call with an argument count outside the row's range fails without running it.
void registerBuiltinRows(TFuncList& functions, std::span<const BuiltinRow> rows);

// Clamps a float to the 64-bit range and cuts it toward zero (NaN gives 0).
int64_t truncateToWide(double value);

}  // namespace lu

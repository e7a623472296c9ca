// Test harness for the general built-ins: an interpreter with them registered, and a way to call one
// routine directly with arguments marked as variables ("VAR") or values ("VALUE"), keeping the argument
// records so that write-backs can be checked. Used by the tests/script/builtins_*_test.cpp suites.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "script/builtins_general.h"
#include "script/scriptor.h"

namespace lu::testing {

struct Arg {
  ScriptValue value;
  bool variable = false;
};

inline Arg S(std::string text) { return {ScriptValue::string(std::move(text)), false}; }
inline Arg I(int32_t value) { return {ScriptValue::integer(value), false}; }
inline Arg W(int64_t value) { return {ScriptValue::wideInteger(value), false}; }
inline Arg F(double value) { return {ScriptValue::real(value), false}; }
inline Arg D(double days) { return {ScriptValue::date(days), false}; }
inline Arg B(bool value) { return {ScriptValue::boolean(value), false}; }
inline Arg Var(Arg arg) { return {std::move(arg.value), true}; }

struct Outcome {
  bool ok = false;
  ScriptValue result;
  std::string message;  // the ScriptError's message when the routine raised
  TVarList args;
};

inline std::string describe(const ScriptValue& value) {
  std::string text;
  try {
    text = value.toText();
  } catch (const ScriptError&) {
    text = "?";
  }
  return std::string(valueKindName(value.kind())) + " " + text;
}

class BuiltinHarness {
 public:
  BuiltinHarness() { registerGeneralBuiltins(scriptor_.Functions()); }

  TScriptor& scriptor() { return scriptor_; }

  // Calls the routine registered under `name` (upper-cased here) the way the interpreter does.
  Outcome call(const std::string& name, const std::vector<Arg>& args) {
    Outcome outcome;
    for (const Arg& arg : args) outcome.args.Append({arg.variable ? "VAR" : "VALUE", arg.value});
    const NativeFunc* routine = scriptor_.Functions().Find(upperAscii(name));
    if (routine == nullptr) {
      ADD_FAILURE() << "not registered: " << name;
      return outcome;
    }
    VarRecord result;
    try {
      outcome.ok = (*routine)(scriptor_, outcome.args, result);
    } catch (const ScriptError& error) {
      outcome.message = error.what();
    }
    outcome.result = result.value;
    return outcome;
  }

 private:
  TScriptor scriptor_;
};

// One row of a family table: a call and its expected result, or none when the call must fail.
struct CallCase {
  std::string name;
  std::vector<Arg> args;
  std::optional<ScriptValue> expected;
};

inline const std::optional<ScriptValue> kFails = std::nullopt;

// Runs every row and checks success and the exact result (kind and value).
inline void runCallTable(BuiltinHarness& harness, const std::vector<CallCase>& table) {
  for (size_t row = 0; row < table.size(); ++row) {
    const CallCase& c = table[row];
    SCOPED_TRACE("row " + std::to_string(row) + ": " + c.name);
    const Outcome outcome = harness.call(c.name, c.args);
    if (!c.expected) {
      EXPECT_FALSE(outcome.ok) << "unexpected result " << describe(outcome.result);
      continue;
    }
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(outcome.result.sameAs(*c.expected))
        << "got " << describe(outcome.result) << ", expected " << describe(*c.expected);
  }
}

}  // namespace lu::testing

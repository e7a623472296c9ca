// The built-ins that work on values of any kind with the script's own operator rules: Inc and Dec (the
// "+" and "-" of expressions), Min and Max (the ordering of expressions, all arguments of one kind) and
// Decode (the "=" of expressions, without the language-key lookup). Relies on value_ops.h.
#include "script/builtins_families.h"
#include "script/builtins_table.h"
#include "script/lexer.h"
#include "script/value_ops.h"

namespace lu {
namespace {

// Inc(X [, N]) and Dec(X [, N]): only a variable argument is stored back.
template <int Operator>
bool builtinStep(BuiltinCall& call) {
  const ScriptValue step = call.count() == 2 ? call.value(1) : ScriptValue::integer(1);
  ScriptValue changed = applyBinaryOperator(Operator, call.value(0), step);
  if (call.isVariable(0)) call.setArgument(0, std::move(changed));
  return true;
}

// Min and Max: the first of the extreme arguments; every argument must be of the first one's kind.
template <int Direction>
bool builtinExtreme(BuiltinCall& call) {
  int best = 0;
  for (int index = 1; index < call.count(); ++index) {
    if (call.value(index).kind() != call.value(0).kind()) return false;
    if (compareValues(call.value(index), call.value(best)) * Direction > 0) best = index;
  }
  call.setResult(call.value(best));
  return true;
}

// Decode(X, V1, R1, V2, R2, ... [, Default])
bool builtinDecode(BuiltinCall& call) {
  const ScriptValue& subject = call.value(0);
  for (int index = 1; index + 1 < call.count(); index += 2) {
    if (applyBinaryOperator(tkEqual, subject, call.value(index)).toBoolean()) {
      call.setResult(call.value(index + 1));
      return true;
    }
  }
  const bool hasDefault = call.count() % 2 == 0;
  if (hasDefault) call.setResult(call.value(call.count() - 1));
  return hasDefault;
}

constexpr BuiltinRow kValueRows[] = {
    {"Inc", builtinStep<tkPlus>, 1, 2},        {"Dec", builtinStep<tkMinus>, 1, 2},
    {"Min", builtinExtreme<-1>, 1, kAnyCount}, {"Max", builtinExtreme<1>, 1, kAnyCount},
    {"Decode", builtinDecode, 3, kAnyCount},
};

}  // namespace

std::span<const BuiltinRow> valueBuiltinRows() { return kValueRows; }

}  // namespace lu

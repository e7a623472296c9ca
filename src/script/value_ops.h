// The operator rules of script values: which kind of operation two operand kinds make (string
// concatenation, floating, 32- or 64-bit integer, date, boolean logic) and how values compare.
// Used by the expression evaluator; every function throws ScriptError when the operands do not fit.
#pragma once

#include "script/value.h"

namespace lu {

// Applies a binary operator given by its token code ("+", "-", "*", "/", "^", SHL, SHR, AND, OR, XOR and the
// six comparisons). Language keys are resolved by the caller before this.
ScriptValue applyBinaryOperator(int op, const ScriptValue& left, const ScriptValue& right);

// Applies a prefix "-", "+" or NOT.
ScriptValue applyPrefixOperator(int op, const ScriptValue& value);

// Negative, zero or positive as `left` is below, equal to or above `right`.
int compareValues(const ScriptValue& left, const ScriptValue& right);

}  // namespace lu

// Runs the parsed forms of expressions (expr_tree.h) and stores into variables found before. Every step here
// is free of side effects: on anything unusual (a name the host must answer, a failed conversion, a language
// key, a procedure call) it gives up and the caller reads the tokens again, which raises the errors and makes
// the host calls exactly as before. Used by eval.cpp (expressions) and statements.cpp (assignments).
#include <cmath>
#include <utility>

#include "script/expr_tree.h"
#include "script/value_ops.h"

namespace lu {

namespace {

bool isLanguageKey(const ScriptValue& value) {
  return value.isString() && !value.stringValue().empty() && value.stringValue()[0] == '"';
}

bool isArithmetic(int op) { return op == tkPlus || op == tkMinus || op == tkStar; }

double arithmetic(int op, double a, double b) { return op == tkPlus ? a + b : op == tkMinus ? a - b : a * b; }

// The binary operators as applyBinary in eval.cpp applies them, with the common number cases inline; false
// where the reader would raise an error or ask the host for a language text.
bool applyBinaryFast(int op, const ScriptValue& left, const ScriptValue& right, ScriptValue& out) {
  const ValueKind a = left.kind(), b = right.kind();
  if (a == ValueKind::Integer && b == ValueKind::Integer && isArithmetic(op)) {
    const int64_t x = left.intValue(), y = right.intValue();
    const int64_t r = op == tkPlus ? x + y : op == tkMinus ? x - y : x * y;
    if (r >= INT32_MIN && r <= INT32_MAX) {
      out.setInteger(static_cast<int32_t>(r));
    } else {
      out.setReal(arithmetic(op, static_cast<double>(x), static_cast<double>(y)));
    }
    return true;
  }
  const bool aNumber = a == ValueKind::Integer || a == ValueKind::Float;
  const bool bNumber = b == ValueKind::Integer || b == ValueKind::Float;
  if (aNumber && bNumber && (a == ValueKind::Float || b == ValueKind::Float) && isArithmetic(op)) {
    const double r = arithmetic(op, left.toFloat(), right.toFloat());
    if (!std::isfinite(r)) return false;
    out.setReal(r);
    return true;
  }
  if (isLanguageKey(left) || isLanguageKey(right)) return false;
  if (a == ValueKind::String && b == ValueKind::String && op == tkPlus) {
    out = left;
    out.stringRef() += right.stringValue();
    return true;
  }
  try {
    out = applyBinaryOperator(op, left, right);
  } catch (const ScriptError&) {
    return false;
  }
  return true;
}

}  // namespace

bool TScriptor::Impl::evaluateTree(Span text, VarRecord& result) {
  ScriptValue value;
  const ExprTree* tree = evaluateTreeValue(text, value);
  if (!tree) return false;
  result.value = std::move(value);
  if (tree->resultName) result.name = tree->resultName;
  return true;
}

const ExprTree* TScriptor::Impl::evaluateTreeValue(Span text, ScriptValue& value) {
  if (text.empty()) return nullptr;
  TokenDerived& derived = derivedAt(*text.begin);
  ExprTree* tree = nullptr;
  bool known = false;
  for (const auto& [end, built] : derived.trees) {
    if (end == text.end) {
      tree = built.get();
      known = true;
      break;
    }
  }
  if (!known) {
    std::unique_ptr<ExprTree> built = buildExprTree(text);
    tree = built.get();
    derived.trees.emplace_back(text.end, std::move(built));
  }
  // The reader counts parentheses against kMaxNesting; near that limit it must raise the error itself.
  if (!tree || nesting + tree->parenDepth >= kMaxNesting) return nullptr;
  return evaluateNode(*tree, tree->root, value) ? tree : nullptr;
}

int TScriptor::Impl::procedureAt(const Token& name) {
  TokenDerived& derived = derivedAt(name);
  if (derived.procVersion != procVersion) {
    derived.procIndex = findProcedure(name.text);
    derived.procVersion = procVersion;
  }
  return derived.procIndex;
}

bool TScriptor::Impl::isPlainName(ExprNode& node) {
  if (node.procVersion == procVersion && node.funcVersion == s.functions_.Version()) return true;
  if (findProcedure(node.name->text) >= 0 || s.functions_.Exists(node.name->text)) return false;
  node.procVersion = procVersion;
  node.funcVersion = s.functions_.Version();
  return true;
}

const VarRecord* TScriptor::Impl::localOf(ExprNode& node) {
  if (!isPlainName(node)) return nullptr;
  TVarList& vars = s.variables_;
  if (node.varsVersion != vars.Version()) {
    if (vars.HasArray(node.name->text)) return nullptr;
    const int index = vars.IndexOf(node.name->text);
    if (index < 0) return nullptr;
    node.varIndex = index;
    node.varsVersion = vars.Version();
  }
  return &std::as_const(vars)[node.varIndex];
}

const VarRecord* TScriptor::Impl::elementOf(ExprTree& tree, ExprNode& node) {
  if (!isPlainName(node)) return nullptr;
  TVarList& vars = s.variables_;
  if (node.varsVersion != vars.Version()) {
    // A plain variable of that name makes the index pick a character instead.
    if (vars.Exists(node.name->text)) return nullptr;
    node.varsVersion = vars.Version();
  }
  ScriptValue index;
  if (!evaluateNode(tree, node.left, index)) return nullptr;
  int32_t position = 0;
  if (index.kind() == ValueKind::Integer) {
    position = index.intValue();
  } else {
    try {
      position = index.toInteger();
    } catch (const ScriptError&) {
      return nullptr;
    }
  }
  const TVarList& list = vars;
  const int found = list.ElementIndexOf(node.name->text, position);
  return found < 0 ? nullptr : &list[found];
}

bool TScriptor::Impl::operandOf(ExprTree& tree, int index, ScriptValue& temp, const ScriptValue*& where) {
  ExprNode& node = tree.nodes[static_cast<size_t>(index)];
  if (node.kind == ExprNode::Constant) {
    where = &node.constant;
    return true;
  }
  if (node.kind == ExprNode::Variable) {
    const VarRecord* record = localOf(node);
    where = record ? &record->value : nullptr;
    return record != nullptr;
  }
  where = &temp;
  return evaluateNode(tree, index, temp);
}

bool TScriptor::Impl::evaluateNode(ExprTree& tree, int index, ScriptValue& out) {
  ExprNode& node = tree.nodes[static_cast<size_t>(index)];
  switch (node.kind) {
    case ExprNode::Constant:
      out = node.constant;
      return true;
    case ExprNode::Variable:
    case ExprNode::ArrayElement: {
      const VarRecord* record = node.kind == ExprNode::Variable ? localOf(node) : elementOf(tree, node);
      if (!record) return false;
      out = record->value;
      return true;
    }
    case ExprNode::Prefix:
      if (!evaluateNode(tree, node.left, out)) return false;
      try {
        out = applyPrefixOperator(node.op, out);
      } catch (const ScriptError&) {
        return false;
      }
      return true;
    case ExprNode::Binary: {
      // Constants and variables are read where they are, without a copy.
      ScriptValue leftTemp, rightTemp;
      const ScriptValue* left = nullptr;
      const ScriptValue* right = nullptr;
      if (!operandOf(tree, node.left, leftTemp, left) || !operandOf(tree, node.right, rightTemp, right))
        return false;
      return applyBinaryFast(node.op, *left, *right, out);
    }
  }
  return false;
}

bool TScriptor::Impl::storeLocal(const Token& name, ScriptValue& value) {
  TokenDerived& derived = derivedAt(name);
  TVarList& vars = s.variables_;
  if (derived.storeVersion != vars.Version()) {
    // The same checks as assignTarget, which raises the errors when they fail.
    if (vars.HasArray(name.text) || !isValidVariableName(name.text)) return false;
    const int index = vars.IndexOf(name.text);
    derived.storeIndex = index;
    derived.storeVersion = vars.Version();
  }
  if (derived.storeIndex < 0) {
    // A new variable (a function's RESULT on every call): assignTarget's order, the host first.
    if (s.HostSet(name.text, value)) return true;
    // A dotted name gets the "Add var" warning; a host that changed the list gets AddVar's checks.
    if (findByte(name.text, '.') != std::string_view::npos || derived.storeVersion != vars.Version()) {
      s.AddVar(VarRecord{name.text, std::move(value)});
    } else {
      vars.Append(VarRecord{name.text, std::move(value)});
    }
    return true;
  }
  vars.ValueAt(derived.storeIndex) = std::move(value);
  return true;
}

}  // namespace lu

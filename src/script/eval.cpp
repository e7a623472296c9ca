// The expression evaluator: recursive descent over the tokens of an expression, one function per precedence
// level (the levels are data, kLevelOperators), then an optional prefix and a primary. After the first error
// the parsers only unwind.
#include <algorithm>
#include <cmath>
#include <string>

#include "script/expr_tree.h"
#include "script/scriptor_impl.h"
#include "script/value_ops.h"

namespace lu {

namespace {

// ORDER precedence, lowest first; the last level is the prefix and primary.
constexpr TokenSet kLevelOperators[] = {
    tokenSet({tkOr, tkXor}),
    tokenSet({tkAnd}),
    tokenSet({tkEqual, tkNotEqual, tkGreater, tkLess, tkGreaterEqual, tkLessEqual}),
    tokenSet({tkPlus, tkMinus}),
    tokenSet({tkStar, tkSlash}),
    tokenSet({tkCaret, tkShl, tkShr}),
};
constexpr int kPrefixLevel = static_cast<int>(std::size(kLevelOperators));

std::string operandTypesMessage(int op) {
  return std::string("Invalid operand types for \"") + kTokenTexts[static_cast<size_t>(op)] + "\"";
}

}  // namespace

// The precedence level of a binary operator, or -1 for any other token.
int binaryOperatorLevel(int code) {
  for (int level = 0; level < kPrefixLevel; ++level)
    if (inTokenSet(kLevelOperators[level], code)) return level;
  return -1;
}

bool parseNumberToken(std::string_view token, ScriptValue& out) {
  std::string text(token);
  size_t dots = 0, commas = 0;
  char last = 0;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.')) return false;
    if (c == '.') ++dots, last = c;
    if (c == ',') ++commas, last = c;
  }
  if (last == '.' && dots == 1) {
    std::erase(text, ',');
  } else if (last == ',' && commas == 1) {
    std::erase(text, '.');
    std::replace(text.begin(), text.end(), ',', '.');
  }
  double number = 0;
  if (text.find_first_of("eE") != std::string::npos || !parseDecimal(text, number)) return false;
  if (token.find('.') != std::string_view::npos || number >= 2147483647.0 || number <= -2147483647.0) {
    out = ScriptValue::real(number);
  } else {
    const double magnitude = std::floor(std::fabs(number) + 0.000000001);
    out = ScriptValue::integer(static_cast<int32_t>(number < 0 ? -magnitude : magnitude));
  }
  return true;
}

bool TScriptor::Impl::evaluate(Span text, VarRecord& result) {
  result.value.clear();
  if (evaluateTree(text, result)) return true;
  bool called = false;
  const bool callOk = evaluateWholeCall(text, result, called);
  if (called) return callOk;
  const Span savedExpr = expr;
  const Token* savedPos = exprPos;
  const Token* savedCurrent = current;
  expr = text;
  exprPos = text.begin;
  advance();
  bool ok = false;
  if (!current) {
    raise("Empty string - not expression", text, 1);
  } else {
    parseLevel(0, result);
    advance();
    ok = !failed() && !current;
  }
  expr = savedExpr;
  exprPos = savedPos;
  current = savedCurrent;
  return ok;
}

// An expression that is one call with its arguments in parentheses, NAME(...), made without the token reader:
// the same steps parsePrimary takes for it, so errors, excerpts and host calls are the same.
bool TScriptor::Impl::evaluateWholeCall(Span text, VarRecord& result, bool& called) {
  called = false;
  if (text.size() < 3 || text.begin->code != tkName || text.begin[1].code != tkOpenParen ||
      text.end[-1].code != tkCloseParen)
    return false;
  const Token& nameToken = *text.begin;
  const int procedure = procedureAt(nameToken);
  const Token* pos = text.begin + 1;
  const std::vector<Span>* args = argumentsAt(nameToken, text, pos);
  called = true;
  if (!args) return false;
  if (pos != text.end) {
    called = false;  // more follows the call: the reader takes the whole expression
    return false;
  }
  if (procedure >= 0) {
    callProcedure(static_cast<size_t>(procedure), *args, result, text);
  } else {
    callNative(nameToken.text, *args, result, text);
  }
  return !failed();
}

// level n -> prefix { op(level >= n) level(op)+1 }: precedence climbing over the table above, which reads
// the same as one function per level with left-associative loops.
void TScriptor::Impl::parseLevel(int minLevel, VarRecord& result) {
  parsePrefix(result);
  while (!failed()) {
    const int op = code();
    const int level = binaryOperatorLevel(op);
    if (level < minLevel) return;
    advance();
    VarRecord right;
    parseLevel(level + 1, right);
    if (failed()) return;
    applyBinary(op, result, right);
  }
}

const std::vector<Span>* TScriptor::Impl::argumentsAt(const Token& name, Span text, const Token*& pos) {
  TokenDerived& derived = derivedAt(name);
  for (const auto& [end, site] : derived.calls) {
    if (end == text.end) {
      pos = site->after;
      return &site->args;
    }
  }
  // Read once; a list that raises an error is not kept, so it raises again next time.
  auto site = std::make_unique<CallSite>();
  if (!readArgs(text, pos, site->args)) return nullptr;
  site->after = pos;
  derived.calls.emplace_back(text.end, std::move(site));
  return &derived.calls.back().second->args;
}

ScriptValue TScriptor::Impl::resolveLanguageKey(ScriptValue value) {
  if (!value.isString()) return value;
  const std::string& text = value.stringValue();
  if (text.empty() || text[0] != '"') return value;
  const std::string key = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
  std::string found = s.host_->LookupText(key);
  if (found.empty()) return value;
  return ScriptValue::string(std::move(found));
}

void TScriptor::Impl::applyBinary(int op, VarRecord& left, VarRecord& right) {
  try {
    if (left.value.isString() && right.value.isString() && op == tkPlus &&
        (left.value.stringValue().empty() || left.value.stringValue()[0] != '"') &&
        (right.value.stringValue().empty() || right.value.stringValue()[0] != '"')) {
      left.value.stringRef() += right.value.stringValue();  // the common concatenation, without copies
      return;
    }
    left.value = applyBinaryOperator(op, resolveLanguageKey(std::move(left.value)),
                                     resolveLanguageKey(std::move(right.value)));
  } catch (const ScriptError&) {
    raise(operandTypesMessage(op), expr, 5);
  }
}

// prefix -> [NOT | + | -] primary
void TScriptor::Impl::parsePrefix(VarRecord& result) {
  const int op = code();
  if (op != tkNot && op != tkPlus && op != tkMinus) {
    parsePrimary(result);
    return;
  }
  advance();
  parsePrimary(result);
  if (failed()) return;
  try {
    result.value = applyPrefixOperator(op, result.value);
  } catch (const ScriptError&) {
    raise(operandTypesMessage(op), expr, 5);
  }
}

void TScriptor::Impl::readConstant(const Token& token, VarRecord& result) {
  const std::string& text = token.text;
  if (isQuoteChar(static_cast<unsigned char>(text[0]))) {
    if (text.size() == 1 || !isQuoteChar(static_cast<unsigned char>(text.back()))) {
      raise("Unterminated string: " + text, expr, 6);
      return;
    }
    // A text in double quotes is a language key and keeps its quotes.
    result.value = ScriptValue::string(text[0] == '"' ? text : text.substr(1, text.size() - 2));
    return;
  }
  if (!parseNumberToken(text, result.value)) raise("Invalid number: " + text, expr, 1);
}

// primary -> name [args | index] | constant | TRUE | FALSE | ( expression )
void TScriptor::Impl::parsePrimary(VarRecord& result) {
  const int c = code();
  switch (c) {
    case tkName: {
      const Token& nameToken = *current;
      const bool paren = exprPos < expr.end && exprPos->code == tkOpenParen;
      const int procedure = procedureAt(nameToken);
      if (paren || procedure >= 0 || s.functions_.Exists(nameToken.text)) {
        const std::vector<Span>* found = argumentsAt(nameToken, expr, exprPos);
        if (!found) return;
        const std::vector<Span>& args = *found;
        if (procedure >= 0) {
          callProcedure(static_cast<size_t>(procedure), args, result, expr);
        } else {
          callNative(nameToken.text, args, result, expr);
        }
        if (failed()) return;
        advance();
        return;
      }
      std::string lists[2];
      int listCount = 0;
      while (listCount < 2 && exprPos < expr.end && exprPos->code == tkOpenBracket) {
        if (!readIndex(expr, exprPos, lists[listCount])) return;
        ++listCount;
      }
      readVariable(nameToken.text, listCount > 0 ? &lists[0] : nullptr, listCount > 1 ? &lists[1] : nullptr,
                   listCount == 2, result, expr);
      if (failed()) return;
      advance();
      return;
    }
    case tkConst:
      readConstant(*current, result);
      if (!failed()) advance();
      return;
    case tkTrue:
    case tkFalse:
      result.value = ScriptValue::boolean(c == tkTrue);
      result.name = kTokenTexts[static_cast<size_t>(c)];
      advance();
      return;
    case tkOpenParen: {
      if (nesting >= kMaxNesting) {
        raise("Too deep nesting", expr, 1);
        return;
      }
      ++nesting;
      advance();
      parseLevel(0, result);
      --nesting;
      if (failed()) return;
      if (code() != tkCloseParen) {
        raise("')' expected", expr, 2);
        return;
      }
      advance();
      return;
    }
    default:
      raise(std::string("Unknown or invalid operator in expression: ") + (current ? current->text : ""), expr,
            1);
      return;
  }
}

}  // namespace lu

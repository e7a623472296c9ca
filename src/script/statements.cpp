// The statement interpreter: statement lists with labels and pending jumps (BREAK, CONTINUE, EXIT, GOTO), and
// one reader per statement form. Every statement is read again from its tokens each time it runs.
#include <algorithm>
#include <string>

#include "script/expr_tree.h"
#include "script/scriptor_impl.h"
#include "script/value_ops.h"

namespace lu {

namespace {

constexpr TokenSet kStatementEnd = tokenSet({tkSemicolon});

bool conditionValue(const ScriptValue& value, bool& out) {
  try {
    out = value.toBoolean();
    return true;
  } catch (const ScriptError&) {
    return false;
  }
}

std::string labelOf(Span statement) {
  if (statement.size() >= 2 && statement.begin[1].code == tkColon) return statement.begin->text;
  return {};
}

}  // namespace

const std::vector<Span>* TScriptor::Impl::statementsOf(Span text) {
  if (text.empty()) return nullptr;
  TokenDerived& derived = derivedAt(*text.begin);
  for (const auto& [end, split] : derived.blocks)
    if (end == text.end) return split.get();
  derived.blocks.emplace_back(text.end, splitStatements(text));
  return derived.blocks.back().second.get();
}

void TScriptor::Impl::execBlock(Span text) {
  if (nesting >= kMaxNesting) {
    raise("Too deep nesting", text, 1);
    return;
  }
  ++nesting;
  ++blockDepth;
  const std::vector<Span>* split = statementsOf(text);
  size_t next = 0;
  const Token* pos = text.begin;
  while (!failed()) {
    // The split list reads exactly as readStatement does; after a GOTO the reader takes over.
    Span statement;
    if (split) {
      statement = next < split->size() ? (*split)[next++] : Span{text.end, text.end};
    } else {
      statement = readStatement(text, pos, kStatementEnd);
    }
    if (failed() || statement.empty()) break;
    runStatement(statement);
    bool leave = false;
    while (!failed() && pending != tkEnd) {
      if (blockDepth == 0 && (pending == tkBreak || pending == tkContinue)) {
        raise(std::string(kTokenTexts[static_cast<size_t>(pending)]) + " outside loop", statement, 15);
        leave = true;
        break;
      }
      if (pending != tkGoto) {
        leave = true;
        break;
      }
      // GOTO: look for the label among this block's statements, from the first one.
      const Token* search = text.begin;
      bool found = false;
      while (!failed()) {
        const Span candidate = readStatement(text, search, kStatementEnd);
        if (failed() || candidate.empty()) break;
        if (labelOf(candidate) == gotoLabel && !gotoLabel.empty()) {
          found = true;
          pending = tkEnd;
          pos = search;
          split = nullptr;
          statement = candidate;
          runStatement(statement);
          break;
        }
      }
      if (!found) {
        leave = true;
        break;
      }
    }
    if (leave) break;
  }
  --blockDepth;
  --nesting;
  if (blockDepth < 0 && pending == tkGoto)
    raise("Label " + gotoLabel + " not exist or unreacheble", text, 18);
}

void TScriptor::Impl::runStatement(Span statement) {
  Span body = statement;
  if (statement.size() >= 2 && statement.begin[1].code == tkColon) body.begin += 2;  // a label
  if (body.empty()) return;                                                          // a label alone
  switch (body.begin->code) {
    case tkName:
      runAssignment(body);
      return;
    case tkBegin:
      runCompound(body);
      return;
    case tkIf:
      runIf(body);
      return;
    case tkFor:
      runFor(body);
      return;
    case tkWhile:
      runWhile(body);
      return;
    case tkRepeat:
      runRepeat(body);
      return;
    case tkCase:
      runCase(body);
      return;
    case tkBreak:
    case tkContinue:
    case tkExit:
      if (body.size() > 1) {
        raise(std::string("Invalid ") + body.begin->text + " operator", body, 1);
        return;
      }
      pending = body.begin->code;
      return;
    case tkGoto:
      runGoto(body);
      return;
    case tkEndKw:
      raise("Too many END", body, 11);
      return;
    case tkElse:
      raise("ELSE without IF", body, 9);
      return;
    default:
      raise("Invalid operator: " + body.begin->text, body, 9);
      return;
  }
}

// assignment -> name [index [index]] := expression | call -> name [args]
void TScriptor::Impl::runAssignment(Span statement) {
  if (statement.size() >= 2 && statement.begin[1].code == tkAssign) {
    // name := expression, the common form, without index lists to read.
    const Span expression{statement.begin + 2, statement.end};
    ScriptValue quick;
    if (evaluateTreeValue(expression, quick)) {
      if (!storeLocal(*statement.begin, quick))
        assignTarget(statement.begin->text, nullptr, nullptr, quick, statement);
      return;
    }
    VarRecord value;
    if (!evaluate(expression, value)) {
      raise(kErrorInExpression, statement, 1);
      return;
    }
    if (!storeLocal(*statement.begin, value.value))
      assignTarget(statement.begin->text, nullptr, nullptr, value.value, statement);
    return;
  }
  if (statement.size() >= 2 && statement.begin[1].code == tkOpenBracket && assignElementQuickly(statement))
    return;
  const Token* pos = statement.begin + 1;
  std::string lists[2];
  int listCount = 0;
  while (listCount < 2 && pos < statement.end && pos->code == tkOpenBracket) {
    if (!readIndex(statement, pos, lists[listCount])) return;
    ++listCount;
  }
  const int next = pos < statement.end ? static_cast<int>(pos->code) : static_cast<int>(tkEnd);
  if (next != tkAssign && next != tkOpenParen && next != tkOpenBracket && next != tkEnd) {
    raise("Found " + pos->text + ", expected " + ":=" + ", " + "(" + ", " + "[" + " or " + ";", statement, 1);
    return;
  }
  VarRecord value;
  if (next != tkAssign) {
    if (!evaluate(statement, value)) raise(kErrorInExpression, statement, 1);
    return;
  }
  if (!evaluate(Span{pos + 1, statement.end}, value)) {
    raise(kErrorInExpression, statement, 1);
    return;
  }
  assignTarget(statement.begin->text, listCount > 0 ? &lists[0] : nullptr,
               listCount > 1 ? &lists[1] : nullptr, value.value, statement);
}

// name [ index ] := expression, when the index and the expression have trees: the same steps as the reader's
// (index, then value, then assignTarget) without reading the tokens again. False, with nothing done,
// otherwise.
bool TScriptor::Impl::assignElementQuickly(Span statement) {
  const Token* start = statement.begin + 2;
  const Token* pos = start;
  int depth = 1;
  int nested = 0;
  while (pos < statement.end) {
    if (pos->code == tkOpenBracket) ++depth;
    if (pos->code == tkCloseBracket && --depth == 0) break;
    if (pos->code == tkOpenParen || pos->code == tkOpenBracket) ++nested;
    if (pos->code == tkCloseParen || pos->code == tkCloseBracket) --nested;
    if (pos->code == tkComma && nested == 0) return false;  // several indexes
    ++pos;
  }
  if (depth != 0 || pos == start || pos + 1 >= statement.end || pos[1].code != tkAssign) return false;
  ScriptValue index;
  if (!evaluateTreeValue(Span{start, pos}, index)) return false;
  int32_t position = 0;
  try {
    position = index.toInteger();
  } catch (const ScriptError&) {
    return false;
  }
  ScriptValue value;
  if (!evaluateTreeValue(Span{pos + 2, statement.end}, value)) return false;
  if (storeElement(*statement.begin, position, value)) return true;
  const std::string list = std::to_string(position);
  assignTarget(statement.begin->text, &list, nullptr, value, statement);
  return true;
}

// assignTarget's steps for name[position] when its checks are known to pass under the list's version.
bool TScriptor::Impl::storeElement(const Token& name, int32_t position, ScriptValue& value) {
  TokenDerived& derived = derivedAt(name);
  TVarList& vars = s.variables_;
  if (derived.elementVersion != vars.Version()) {
    // A plain variable of that name would turn the index into a character position.
    if (vars.Exists(name.text) || !isValidVariableName(name.text) || name.text.find('[') != std::string::npos)
      return false;
    derived.elementVersion = vars.Version();
  }
  const int found = vars.ElementIndexOf(name.text, position);
  if (found >= 0) {
    vars.ValueAt(found) = std::move(value);
    return true;
  }
  // A new element: the host may claim the name first, as for any new variable.
  std::string element = name.text + '[' + std::to_string(position) + ']';
  const uint64_t version = vars.Version();
  const int count = vars.Count();
  if (s.HostSet(element, value)) return true;
  // A dotted name gets the "Add var" warning; a host that changed the list gets AddVar's checks.
  if (findByte(name.text, '.') != std::string_view::npos || vars.Version() != version ||
      vars.Count() != count) {
    s.AddVar(VarRecord{std::move(element), std::move(value)});
  } else {
    vars.AppendElement(std::move(element), name.text, position, std::move(value));
  }
  return true;
}

// compound -> BEGIN statements END
void TScriptor::Impl::runCompound(Span statement) {
  if (statement.size() == 1) {
    raise("END expected", statement, 10);
    return;
  }
  // The END that closes this BEGIN must be the last token.
  int depth = 0;
  for (const Token* t = statement.begin; t != statement.end; ++t) {
    if (t->code == tkBegin || t->code == tkCase) ++depth;
    if (t->code == tkEndKw && --depth == 0 && t + 1 != statement.end) {
      raise("Invalid operator: " + t[1].text, statement, 9);
      return;
    }
  }
  execBlock(Span{statement.begin + 1, statement.end - 1});
}

// The truth of an IF, WHILE or REPEAT condition; false, with the error raised on `statement`, when the
// condition does not evaluate or is not a truth value.
bool TScriptor::Impl::evaluateCondition(Span condition, Span statement, bool& yes) {
  VarRecord value;
  if (!evaluate(condition, value)) {
    raise(kErrorInExpression, statement, 1);
    return false;
  }
  if (!conditionValue(value.value, yes)) {
    raise("Invalid condition type", statement, 5);
    return false;
  }
  return true;
}

// if -> IF condition THEN statement [ELSE statement]
void TScriptor::Impl::runIf(Span statement) {
  const Token* pos = statement.begin + 1;
  Span condition;
  readUntil(statement, pos, tokenSet({tkThen}), condition);
  bool yes = false;
  if (!evaluateCondition(condition, statement, yes)) return;
  const Span thenBranch = readStatement(statement, pos, tokenSet({tkSemicolon, tkElse}));
  if (failed()) return;
  if (yes) {
    execBlock(thenBranch);
  } else {
    execBlock(Span{pos, statement.end});
  }
}

bool TScriptor::Impl::loopShouldStop() {
  if (failed()) return true;
  switch (pending) {
    case tkBreak:
      pending = tkEnd;
      return true;
    case tkContinue:
      pending = tkEnd;
      return false;
    case tkExit:
    case tkGoto:
      return true;
    default:
      return false;
  }
}

// for -> FOR name := start TO|DOWNTO limit DO statement
void TScriptor::Impl::runFor(Span statement) {
  const Token* pos = statement.begin + 1;
  Span head;
  const int direction = readUntil(statement, pos, tokenSet({tkTo, tkDownto}), head);
  if (direction == tkEnd) {
    raise("TO or DOWNTO expected", statement, 12);
    return;
  }
  if (head.empty() || head.begin->code != tkName) {
    raise("FOR control variable expected", statement, 13);
    return;
  }
  if (head.size() < 2 || head.begin[1].code != tkAssign) {
    raise(std::string("Invalid \xEE\xF0"
                      "erator: ") +
              (head.size() < 2 ? "" : head.begin[1].text) + " ('" + "FOR" + "' expected ",
          statement, 9);
    return;
  }
  const std::string& control = head.begin->text;
  VarRecord value;
  int64_t start = 0, limit = 0;
  if (!evaluate(Span{head.begin + 2, head.end}, value)) {
    raise(kErrorInExpression, statement, 1);
    return;
  }
  try {
    start = value.value.toInteger();
  } catch (const ScriptError&) {
    raise("Invalid loop variable value ", statement, 5);
    return;
  }
  Span limitText;
  if (readUntil(statement, pos, tokenSet({tkDo}), limitText) == tkEnd) {
    raise("DO expected", statement, 14);
    return;
  }
  if (!evaluate(limitText, value)) {
    raise(kErrorInExpression, statement, 1);
    return;
  }
  try {
    limit = value.value.toInteger();
  } catch (const ScriptError&) {
    raise("Invalid loop variable value ", statement, 5);
    return;
  }
  const Span body{pos, statement.end};
  const int64_t step = direction == tkTo ? 1 : -1;
  // The counter is 64-bit, so stepping past the last 32-bit value ends the loop without overflow.
  uint64_t controlVersion = 0;  // where the control variable was found, while the list keeps its names
  int controlIndex = -1;
  for (int64_t counter = start; step > 0 ? counter <= limit : counter >= limit; counter += step) {
    TVarList& vars = s.variables_;
    if (controlVersion != vars.Version()) {
      controlIndex = vars.IndexOf(control);
      controlVersion = vars.Version();
    }
    if (controlIndex < 0) {
      raise("Invalid variable name: " + control, statement, 1);
      return;
    }
    vars.ValueAt(controlIndex).setInteger(static_cast<int32_t>(counter));
    execBlock(body);
    if (loopShouldStop()) return;
  }
}

// while -> WHILE condition DO statement
void TScriptor::Impl::runWhile(Span statement) {
  const Token* pos = statement.begin + 1;
  Span condition;
  if (readUntil(statement, pos, tokenSet({tkDo}), condition) == tkEnd) {
    raise("DO expected", statement, 14);
    return;
  }
  const Span body{pos, statement.end};
  while (true) {
    bool yes = false;
    if (!evaluateCondition(condition, statement, yes)) return;
    if (!yes) return;
    execBlock(body);
    if (loopShouldStop()) return;
  }
}

// repeat -> REPEAT statements UNTIL condition
void TScriptor::Impl::runRepeat(Span statement) {
  const Token* pos = statement.begin + 1;
  Span body;
  if (readUntil(statement, pos, tokenSet({tkUntil}), body) == tkEnd) {
    raise("UNTIL expected", statement, 16);
    return;
  }
  const Span condition{pos, statement.end};
  while (true) {
    execBlock(body);
    if (failed()) return;
    bool yes = false;
    if (!evaluateCondition(condition, statement, yes)) return;
    // The condition comes first: when it holds, a pending jump stays for the enclosing statements.
    if (yes) return;
    if (loopShouldStop()) return;
  }
}

// case -> CASE selector OF { labels : statement ; } [ELSE statement ;] END
void TScriptor::Impl::runCase(Span statement) {
  const Token* pos = statement.begin + 1;
  Span selectorText;
  if (readUntil(statement, pos, tokenSet({tkOf}), selectorText) == tkEnd) {
    raise("OF expected", statement, 14);
    return;
  }
  VarRecord selector;
  if (!evaluate(selectorText, selector)) {
    raise(kErrorInExpression, statement, 1);
    return;
  }
  bool haveElse = false;
  Span elseStatement;
  while (!failed()) {
    const int next = pos < statement.end ? static_cast<int>(pos->code) : static_cast<int>(tkEnd);
    if (next == tkEndKw) {
      if (haveElse) execBlock(elseStatement);
      return;
    }
    if (next == tkEnd) {
      raise(std::string("Error in ") + "CASE" + " statement", statement, 1);
      return;
    }
    if (next == tkElse) {
      if (haveElse) {
        raise(std::string("Too many ") + "ELSE" + "in " + "CASE" + " statement", statement, 28);
        return;
      }
      ++pos;
      elseStatement = readStatement(statement, pos, kStatementEnd);
      haveElse = true;
      continue;
    }
    Span labels;
    if (readUntil(statement, pos, tokenSet({tkColon}), labels) == tkEnd) {
      raise(std::string(":") + " expected", statement, 29);
      return;
    }
    if (labels.empty()) {
      raise("Range defininition expected", statement, 29);
      return;
    }
    const Span body = readStatement(statement, pos, kStatementEnd);
    if (failed()) return;
    // Labels split at commas outside parentheses, as arguments are.
    int nested = 0;
    const Token* labelStart = labels.begin;
    for (const Token* t = labels.begin;; ++t) {
      if (t != labels.end) {
        if (t->code == tkOpenParen) ++nested;
        if (t->code == tkCloseParen) --nested;
        if (t->code != tkComma || nested != 0) continue;
      }
      const Span label{labelStart, t};
      const Token* range =
          std::find_if(label.begin, label.end, [](const Token& k) { return k.code == tkRange; });
      VarRecord low, high;
      const bool lowOk = evaluate(Span{label.begin, range}, low);
      const bool highOk =
          lowOk && (range == label.end ? evaluate(label, high) : evaluate(Span{range + 1, label.end}, high));
      if (!lowOk || !highOk) {
        raise(kErrorInExpression, statement, 1);
        return;
      }
      if (low.value.isString() != high.value.isString()) {
        raise(std::string("Invalid typecast in ") + "CASE" + " range", statement, 1);
        return;
      }
      try {
        if (compareValues(low.value, high.value) > 0) std::swap(low, high);
      } catch (const ScriptError&) {
        raise(std::string("Invalid typecast in ") + "CASE" + " range", statement, 1);
        return;
      }
      bool matches = false;
      if (selector.value.isString() == low.value.isString()) {
        try {
          matches =
              compareValues(low.value, selector.value) <= 0 && compareValues(selector.value, high.value) <= 0;
        } catch (const ScriptError&) {
          matches = false;  // a selector that cannot be compared matches no label
        }
      }
      if (matches) {
        execBlock(body);
        return;
      }
      if (t == labels.end) break;
      labelStart = t + 1;
    }
  }
}

// goto -> GOTO label
void TScriptor::Impl::runGoto(Span statement) {
  const Token* label = statement.begin + 1;
  bool valid = label < statement.end && (label->code == tkName || label->code == tkConst);
  if (valid) {
    for (char c : label->text)
      if (!isIdentifierChar(static_cast<unsigned char>(c))) valid = false;
  }
  if (!valid) {
    raise(std::string("Invalid label in ") + "GOTO", statement, 1);
    return;
  }
  if (label + 1 != statement.end) {
    raise(std::string("Error in ") + "GOTO" + " statement", statement, 1);
    return;
  }
  gotoLabel = label->text;
  pending = tkGoto;
}

}  // namespace lu

// The parsed form of an expression that the interpreter keeps beside its tokens: constants already converted,
// operators as a tree, names with their place in the variable list remembered. Only expressions whose every
// step is free of side effects get one (constants, local variables and array elements, operators,
// parentheses), so a run that meets anything unusual can start again on the tokens (eval.cpp) with nothing to
// undo.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "script/scriptor_impl.h"

namespace lu {

struct ExprNode {
  enum Kind : uint8_t { Constant, Variable, ArrayElement, Binary, Prefix };
  Kind kind = Constant;
  uint8_t op = tkEnd;
  int height = 1;
  int left = -1;   // the operand, the left operand, or an array element's index expression
  int right = -1;  // the right operand
  ScriptValue constant;
  const Token* name = nullptr;
  // Lookups found valid under these versions (0: not yet): the name is no procedure or native routine, and
  // the variable sits at varIndex (for array elements: no plain variable has the array's name).
  uint64_t procVersion = 0;
  uint64_t funcVersion = 0;
  uint64_t varsVersion = 0;
  int varIndex = -1;
};

struct ExprTree {
  std::vector<ExprNode> nodes;
  int root = -1;
  int parenDepth = 0;
  // "TRUE" or "FALSE" when the expression starts with that word: the reader names its result after it.
  const char* resultName = nullptr;
};

// What the interpreter keeps at a token: the trees of the expressions that start there, by their end (null
// for an expression that has none), and where the variable assigned by a statement starting there was found.
// The arguments of a call read once: their spans and the token after the closing ")".
struct CallSite {
  std::vector<Span> args;
  const Token* after = nullptr;
};

struct TokenDerived {
  std::vector<std::pair<const Token*, std::unique_ptr<ExprTree>>> trees;
  // The statements of the statement lists that start here, by their end (null for a list that raises an error
  // when read, which is then read again each time).
  std::vector<std::pair<const Token*, std::unique_ptr<std::vector<Span>>>> blocks;
  // Calls of the name at this token, by the end of the expression they were read in.
  std::vector<std::pair<const Token*, std::unique_ptr<CallSite>>> calls;
  uint64_t storeVersion = 0;
  int storeIndex = -1;
  // The procedure this name calls (-1: none) under the procedure table of this version (0: not looked up).
  uint64_t procVersion = 0;
  int procIndex = -1;
  // An element store "name[...] :=" starting here found no plain variable of the name under this version.
  uint64_t elementVersion = 0;
};

inline TokenDerived& derivedAt(const Token& token) {
  if (!token.derived) token.derived = std::make_shared<TokenDerived>();
  return *static_cast<TokenDerived*>(token.derived.get());
}

// The tree of a whole expression, or null when the expression uses anything beyond the forms above or would
// not read without an error.
std::unique_ptr<ExprTree> buildExprTree(Span text);

// The statements of a list as readStatement splits it at ";", or null when reading it would raise an error.
std::unique_ptr<std::vector<Span>> splitStatements(Span text);

// Shared with the reader in eval.cpp, so that both read the same grammar.
int binaryOperatorLevel(int code);
bool parseNumberToken(std::string_view token, ScriptValue& out);

}  // namespace lu

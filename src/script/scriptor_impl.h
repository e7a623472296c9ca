// The private state of TScriptor shared by its source files (eval.cpp, statements.cpp, calls.cpp,
// host_vars.cpp, scriptor.cpp). Compiled texts are read as vectors of tokens, cached by text, and every
// reader works on a span of tokens; a span is exactly the compiled text made of those tokens.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/scriptor.h"

namespace lu {

struct CompiledText {
  std::string text;
  std::vector<Token> tokens;
};
using CompiledPtr = std::shared_ptr<const CompiledText>;

// A range of tokens: the compiled text made of them.
struct Span {
  const Token* begin = nullptr;
  const Token* end = nullptr;
  bool empty() const { return begin == end; }
  size_t size() const { return static_cast<size_t>(end - begin); }
};

struct ExprNode;
struct ExprTree;

// The messages written more than once.
inline constexpr const char* kErrorInExpression = "Error in expression";

struct TScriptor::Impl {
  explicit Impl(TScriptor& owner) : s(owner) {}

  TScriptor& s;
  NullScriptHost nullHost;

  // Expression state: the text being parsed, the position in it and the current token (nullptr at the end).
  Span expr;
  const Token* exprPos = nullptr;
  const Token* current = nullptr;

  int blockDepth = -1;
  int pending = tkEnd;  // tkBreak, tkContinue, tkExit or tkGoto
  std::string gotoLabel;
  int callDepth = 0;
  int nesting = 0;  // nested blocks and parenthesised expressions, against runaway texts
  // Parallel to s.procedures_: each body's tokens and a copy of its record, which a running call holds so
  // that the table may change under it.
  struct ProcEntry {
    CompiledPtr body;
    ProcRecord record;
    // Per parameter: a valid name without ".", which a new variable may take without AddVar's checks.
    std::vector<bool> plainParams;
  };
  std::vector<std::shared_ptr<const ProcEntry>> procBodies;
  // The callers' variables kept by running procedure calls, innermost last; the lists stay allocated between
  // calls so that taking a snapshot reuses their room. Only the first snapshotsInUse are in use.
  std::vector<std::unique_ptr<TVarList>> snapshots;
  size_t snapshotsInUse = 0;

  std::unordered_map<std::string, CompiledPtr> cache;
  // Changes whenever the procedure table does, so that cached name checks know when to look again. Taken
  // from the program-wide counter: compiled texts are shared by the interpreters of a pool, and a number one
  // interpreter uses must never describe another one's table.
  uint64_t procVersion = nextNameSetVersion();

  // --- scriptor.cpp ---
  CompiledPtr parse(std::string_view compiled);
  // Execute's work on a compiled program: declarations at its front, then its statements.
  bool executeCompiled(const CompiledPtr& text);
  void resetErrors();
  void raise(std::string_view message, Span text, int code);
  bool failed() const { return s.errorCode_ != 0; }
  std::string describeContext() const;
  void writeWarning(std::string_view prefix, std::string_view name);
  // Readers over a span; `pos` moves past what was read.
  Span readStatement(Span text, const Token*& pos, TokenSet terminators);
  int readUntil(Span text, const Token*& pos, TokenSet terminators, Span& out);
  // Arguments between "(" and its matching ")", split at top-level commas. `present` says whether "(" was
  // there.
  bool readArgs(Span text, const Token*& pos, std::vector<Span>& args);
  void declarationPass(Span program, std::string& declarations, std::string* statements, int includeDepth);
  bool registerDeclaration(Span header, Span body, std::string* declarations);
  void includeFile(Span statement, std::string& declarations, std::string* statements, int includeDepth);

  // --- eval.cpp ---
  bool evaluate(Span text, VarRecord& result);
  // evaluate() of an expression that is exactly one call NAME(...); `called` false when it is not one.
  bool evaluateWholeCall(Span text, VarRecord& result, bool& called);
  void advance() { current = exprPos < expr.end ? exprPos++ : nullptr; }
  int code() const { return current ? static_cast<int>(current->code) : static_cast<int>(tkEnd); }
  void parseLevel(int level, VarRecord& result);
  void parsePrefix(VarRecord& result);
  void parsePrimary(VarRecord& result);
  void readConstant(const Token& token, VarRecord& result);
  // readArgs for the call of the name token at `pos` (just after it), kept at the token after the first read.
  const std::vector<Span>* argumentsAt(const Token& name, Span text, const Token*& pos);
  void applyBinary(int op, VarRecord& left, VarRecord& right);
  ScriptValue resolveLanguageKey(ScriptValue value);

  // --- fast_eval.cpp ---
  // Evaluates through the expression's parsed form; false (nothing raised, nothing changed) when the tokens
  // must be read instead.
  bool evaluateTree(Span text, VarRecord& result);
  // The same into a bare value; the tree used, or null.
  const ExprTree* evaluateTreeValue(Span text, ScriptValue& value);
  bool evaluateNode(ExprTree& tree, int index, ScriptValue& out);
  // A node's value: where a constant or variable already holds it, else evaluated into `temp`.
  bool operandOf(ExprTree& tree, int index, ScriptValue& temp, const ScriptValue*& where);
  bool isPlainName(ExprNode& node);
  const VarRecord* localOf(ExprNode& node);
  const VarRecord* elementOf(ExprTree& tree, ExprNode& node);
  // Assigns to the plain local variable named by the token, making it (after asking the host) when it is new;
  // false when assignTarget must do it.
  bool storeLocal(const Token& name, ScriptValue& value);

  // --- host_vars.cpp ---
  // "[" index list "]" at `pos`: the indexes evaluated and joined with ",".
  bool readIndex(Span text, const Token*& pos, std::string& out);
  // A name read in an expression, with its index lists already read.
  void readVariable(const std::string& name, const std::string* arrayIndex, const std::string* stringIndex,
                    bool twoLists, VarRecord& result, Span text);
  void assignTarget(const std::string& name, const std::string* firstList, const std::string* secondList,
                    const ScriptValue& value, Span text);
  bool checkStringIndex(const std::string& index, size_t length, Span text);

  // --- statements.cpp ---
  void execBlock(Span text);
  // The statements of a list, split once and kept at its first token; null when the reader must read them.
  const std::vector<Span>* statementsOf(Span text);
  void runStatement(Span statement);
  void runAssignment(Span statement);
  bool assignElementQuickly(Span statement);
  // Stores into the element of the array named by the token; false, with nothing done, when assignTarget
  // must.
  bool storeElement(const Token& name, int32_t position, ScriptValue& value);
  void runCompound(Span statement);
  bool evaluateCondition(Span condition, Span statement, bool& yes);
  void runIf(Span statement);
  void runFor(Span statement);
  void runWhile(Span statement);
  void runRepeat(Span statement);
  void runCase(Span statement);
  void runGoto(Span statement);
  // After a loop body: true when the loop must stop (a BREAK is cleared, EXIT and GOTO stay pending).
  bool loopShouldStop();

  // --- calls.cpp ---
  // The call of a name at the current expression token; `args` from readArgs.
  void callProcedure(size_t index, const std::vector<Span>& args, VarRecord& result, Span text);
  void callNative(const std::string& name, const std::vector<Span>& args, VarRecord& result, Span text);
  int findProcedure(std::string_view name) const;
  // findProcedure for a name token, remembered at the token while the procedure table stays the same.
  int procedureAt(const Token& name);
  // evaluate() one nesting level deeper; "Too deep nesting" past kMaxNesting.
  bool evaluateArgument(Span arg, VarRecord& result, Span text);
  // Stores an evaluated argument under its parameter name; false where SetScriptVar would fail.
  // `plain`: the name is valid and has no ".".
  bool storeParameter(VarRecord& argument, bool plain);
};

}  // namespace lu

// TScriptor, the script interpreter: compiles a script into its tokenised text once, then runs statements and
// expressions by re-reading that text at every run. One instance per script nesting level; the host (the
// element tree, or a tool) supplies the current element and the error log through ScriptHost.
// The engine is split by concern: lexer.h (compiled text), value_ops.h (operators), eval.cpp (expressions),
// statements.cpp, calls.cpp (procedures and natives), host_vars.cpp (variables, arrays, the host hook).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/functions.h"
#include "script/lexer.h"
#include "script/script_host.h"
#include "script/variables.h"

namespace lu {

struct CompiledText;

// A prepared program with its tokens, made once (PrepareProgram) and run any number of times by any
// interpreter (Execute): running it neither compiles nor looks its text up again.
struct PreparedProgram {
  std::string text;  // what Prepare returned
  std::shared_ptr<const CompiledText> compiled;
};

// A procedure or function declared in a script.
struct ProcRecord {
  std::string name;                 // upper-cased
  std::string body;                 // compiled text of one statement
  std::vector<std::string> params;  // upper-cased parameter names, in order
  bool isFunction = false;
};

class TScriptor {
 public:
  // Script procedure calls nested deeper than this fail with "Too deep recursion, procedure NAME" (code 7).
  static constexpr int kMaxCallDepth = 100;
  // Nested blocks and parenthesised expressions deeper than this fail with "Too deep nesting" (code 1).
  static constexpr int kMaxNesting = 500;

  TScriptor();
  ~TScriptor();
  TScriptor(const TScriptor&) = delete;
  TScriptor& operator=(const TScriptor&) = delete;

  // --- The host's entry points -------------------------------------------------------------------------

  // Resets the error state and the procedure table, compiles the source (a text holding 0x7F is taken as
  // already compiled), registers PROCEDURE/FUNCTION declarations, expands USES/INCLUDE and returns the
  // program text. Declarations are kept at the front of the returned text, so Execute knows them too.
  std::string Prepare(std::string_view source);
  // Resets the error state, registers the declarations at the front of the program and runs the rest.
  // True when no error was raised.
  bool Execute(std::string_view program);
  // Prepare, keeping the tokens of the result; null after a preparation error (ErrorCode() tells which).
  std::shared_ptr<const PreparedProgram> PrepareProgram(std::string_view source);
  // Execute of a prepared program, on its own tokens.
  bool Execute(const PreparedProgram& program);

  // The compiled text of a source: comments removed, letters upper-cased, every token marked.
  static std::string Compile(std::string_view source) { return compileScript(source); }
  // Evaluates a compiled expression; may be called while another evaluation is in progress.
  bool Evaluate(std::string_view compiledExpression, VarRecord& result);
  // Runs a compiled statement list (one nesting level deeper).
  void ExecBlock(std::string_view compiledStatements);

  // Text readers over compiled texts; `position` is 1-based and moves past what was read.
  // One statement up to a terminator (counting BEGIN/CASE/END and REPEAT/UNTIL nesting).
  std::string ReadStatement(std::string_view text, int& position, TokenSet terminators);
  // The text up to the first terminator token; returns that token's code (0 at the end of the text).
  int ReadUntil(std::string_view text, int& position, TokenSet terminators, std::string& out);
  // At "(": the argument texts up to the matching ")", one per line (CR LF between). Otherwise empty.
  std::string ReadArgs(std::string_view text, int& position);

  // Records the first error of a run (later ones are ignored) and writes the error log line.
  void RaiseError(std::string_view message, std::string_view compiledText, int code);

  int ErrorCode() const { return errorCode_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const std::string& ErrorExcerpt() const { return errorExcerpt_; }

  // --- Tables and variables ----------------------------------------------------------------------------

  TFuncList& Functions() { return functions_; }
  const std::vector<ProcRecord>& Procedures() const { return procedures_; }
  TVarList& Variables() { return variables_; }
  const TVarList& Variables() const { return variables_; }

  // The host used for names the interpreter does not hold; nullptr selects a host with no elements.
  void SetHost(ScriptHost* host);
  ScriptHost& Host() const { return *host_; }

  // Local variable, else the host walk from the current element. False when the dotted walk fails.
  bool GetScriptVar(std::string_view name, VarRecord& out);
  // Existing local variable, else the host, else a new local variable (false for an invalid name).
  bool SetScriptVar(const VarRecord& record);
  // Appends a new variable (with the "Add var" warning for dotted names); true when it exists already.
  bool AddVar(const VarRecord& record);
  // For natives and the host: the same with the name trimmed and upper-cased.
  bool GetVarByName(std::string_view name, VarRecord& out);
  bool SetVarRecord(const VarRecord& record) { return SetScriptVar(record); }
  bool SetExistingByName(std::string_view name, const ScriptValue& value);
  int VarIndex(std::string_view name) const { return variables_.IndexOf(name); }

  // The host walk of a name from the current element (reads give 0 and a warning for unknown names).
  bool HostGet(std::string_view name, ScriptValue& out);
  bool HostSet(std::string_view name, const ScriptValue& value);

 private:
  struct Impl;
  friend struct Impl;

  // ORDER of declaration matters for nothing; the fields below are the interpreter state.
  TVarList variables_;
  TFuncList functions_;
  std::vector<ProcRecord> procedures_;
  ScriptHost* host_;
  std::string lastSource_;
  std::string lastCompiled_;
  int errorCode_ = 0;
  std::string errorMessage_;
  std::string errorExcerpt_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lu

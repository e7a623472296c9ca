// Script procedures and functions (scoping, value-result parameters, declarations kept with the prepared
// text, USES and INCLUDE) and native routines (argument records, "VAR" write-back, failures).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "script_test_support.h"

namespace lu {
namespace {

using test::runScript;
using test::ScriptCase;
using test::summarise;

// Parameters are value-result: a plain variable argument gets the parameter's final value back (V
// := 1; P(V) leaves V = 2), while an expression such as V + 0 leaves V unchanged. Names made in a
// body (Q, the V of the fourth case) do not reach the caller, and the caller's RESULT stays apart
// from a function's RESULT. A function may be called with or without parentheses, and a procedure
// used as a value gives an empty V.
TEST(ScriptCall, ProceduresAndFunctions) {
  const ScriptCase cases[] = {
      {"PROCEDURE P(A); BEGIN A := A + 1; Q := 5 END; V := 1; P(V)", "V=int 2"},
      {"PROCEDURE P(A); A := A + 1; V := 1; P(V + 0)", "V=int 1"},
      {"PROCEDURE P(A); A := A + 1; V := 1; W := 1; P(W); P(V)", "V=int 2; W=int 2"},
      {"PROCEDURE P(); V := 9; V := 1; P()", "V=int 1"},
      {"PROCEDURE P(); EXIT; V := 1; P; W := 2", "V=int 1; W=int 2"},
      {"FUNCTION F(A, B); RESULT := A * B; V := F(3, 4)", "V=int 12"},
      {"FUNCTION F(N); IF N <= 1 THEN RESULT := 1 ELSE RESULT := N * F(N - 1); V := F(10)", "V=int 3628800"},
      {"FUNCTION F(); RESULT := 'x'; V := F + F()", "V=string xx"},
      {"FUNCTION G(A); BEGIN RESULT := A; A := 0 END; V := 5; W := G(V)", "V=int 0; W=int 5"},
      {"RESULT := 1; FUNCTION F(); RESULT := 2; V := F(); W := RESULT", "RESULT=int 1; V=int 2; W=int 1"},
      {"V := P(1); PROCEDURE P(A); Z := A", "V=empty "},
      {"PROCEDURE P(A); A := 1; V := 0; P(V); P(V)", "V=int 1"},
      {"FUNCTION F(A); RESULT := A; V := F(1)", "V=int 1"},
  };
  // The source follows each failure message, so the failing row is named.
  for (const ScriptCase& c : cases) EXPECT_EQ(summarise(runScript(c.source)), c.summary) << c.source;
}

// Calls made while another call's arguments are evaluated, or from its body, each keep their own copy of the
// caller's variables: the outer call restores the list as it was before its own arguments ran.
TEST(ScriptCall, NestedCallsRestoreTheirOwnCallersVariables) {
  // Trace of the first row: the inner F(Y, 3) gives 5, and the outer call restores the list from
  // before its arguments ran, so the inner call's write of 0 to Y is lost and Y stays 2. The outer
  // F returns 1 + 5 = 6 and writes 0 back to X. In the third row, P turns B into 2B + 2, so X goes
  // 3, 8, 18.
  const ScriptCase cases[] = {
      {"FUNCTION F(A, B); BEGIN RESULT := A + B; A := 0 END; X := 1; Y := 2; V := F(X, F(Y, 3))",
       "X=int 0; Y=int 2; V=int 6"},
      {"FUNCTION F(A); BEGIN RESULT := A; A := 9 END; X := 1; V := F(F(X))", "X=int 1; V=int 1"},
      {"FUNCTION F(A); BEGIN RESULT := A * 2; Q := 1 END; PROCEDURE P(B); B := F(B) + F(1); X := 3; P(X); "
       "P(X)",
       "X=int 18"},
      {"FUNCTION F(A); RESULT := A + 1; V := F(1) + F(2) * F(3)", "V=int 14"},
      {"FUNCTION F(A); RESULT := A + 1; V := (F(1))", "V=int 2"},
      {"FUNCTION F(A); RESULT := A + 1; V := F(1)(2)", " !1 Error in expression"},
      {"FUNCTION F(A); BEGIN RESULT := A; W := 'a' - 1 END; V := 1; V := F(F(2))",
       "V=int 1 !5 Invalid operand types for \"-\""},
  };
  for (const ScriptCase& c : cases) EXPECT_EQ(summarise(runScript(c.source)), c.summary) << c.source;
}

// Errors raised inside a body keep the caller's variables as they were before the call: the
// caller's V stays 1, and the procedure's V := 2 does not reach it.
TEST(ScriptCall, CallErrors) {
  const ScriptCase cases[] = {
      {"PROCEDURE P(A); Z := A; P(1, 2)", " !7 Wrong parameters amount, procedure P"},
      {"FUNCTION F(A); Z := A; V := 1; W := F(3)", "V=int 1 !26 Function must return result : F"},
      {"PROCEDURE P(); BREAK; P", " !15 BREAK outside loop"},
      {"PROCEDURE P(); GOTO L; L: P", " !18 Label L not exist or unreacheble"},
      {"PROCEDURE P(A); V := A; P(1 2 3)",
       " !7 Invalid expression in function params: \x7F"
       "B1\x7F"
       "B2\x7F"
       "B3"},
      {"V := 1; PROCEDURE P(); BEGIN V := 2; W := 'a' - 1 END; P",
       "V=int 1 !5 Invalid operand types for \"-\""},
      {"V := NOSUCH(1)", " !8 Unknown function: NOSUCH"},
      {"V := F(1", " !1 Invalid function params: 1  "},
  };
  for (const ScriptCase& c : cases) EXPECT_EQ(summarise(runScript(c.source)), c.summary) << c.source;
}

// Preparing and running happen on two separate interpreters, so the routine must reach the runner
// inside the prepared text.
TEST(ScriptCall, DeclarationsTravelWithThePreparedText) {
  TScriptor preparer, runner;
  const std::string program = preparer.Prepare("FUNCTION TWICE(A); RESULT := A * 2; V := TWICE(21)");
  ASSERT_EQ(preparer.ErrorCode(), 0);
  EXPECT_EQ(preparer.Procedures().size(), 1u);
  // Another interpreter of the pool runs the text.
  ASSERT_TRUE(runner.Execute(program));
  // A and RESULT do not stay after the call, so V is the only variable left.
  ASSERT_EQ(runner.Variables().Count(), 1);
  EXPECT_EQ(runner.Variables()[0].value.toInteger(), 42);
  EXPECT_EQ(runner.Procedures().size(), 1u);
  // Running it again registers the declarations afresh instead of reporting duplicates.
  EXPECT_TRUE(runner.Execute(program));
}

// Both scripts name the library with other letter case than the Lib.txt written here, so finding
// the file must not depend on case. USES makes SQ known but leaves LIBVAR out, while INCLUDE runs
// the file's statements as well. A file that includes itself ends with error 25.
TEST(ScriptCall, UsesAndIncludeReadFilesFromTheWorkingDirectory) {
  const auto folder = std::filesystem::temp_directory_path() / "lu_script_uses_test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Lib.txt") << "FUNCTION SQ(A); RESULT := A * A; LIBVAR := 1;";
  std::ofstream(folder / "loop.txt") << "INCLUDE 'loop.txt'";
  const auto previous = std::filesystem::current_path();
  // This changes the working directory for the whole process. The cases below use EXPECT rather
  // than ASSERT, so the old directory is restored even when a case fails.
  std::filesystem::current_path(folder);
  const ScriptCase cases[] = {
      {"USES 'lib.txt'; V := SQ(5)", "V=int 25"},
      {"INCLUDE 'LIB.TXT'; V := SQ(3)", "LIBVAR=int 1; V=int 9"},
      {"INCLUDE 'loop.txt'", " !25 Can't open file \"'loop.txt'\", error code 40"},
  };
  for (const ScriptCase& c : cases) EXPECT_EQ(summarise(runScript(c.source)), c.summary) << c.source;
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

// Native routines for the tests below.
bool swapArguments(TScriptor&, TVarList& args, VarRecord& result) {
  // Any count other than two fails, which the interpreter reports as invalid parameters.
  if (args.Count() != 2) return false;
  // Swapping the argument records checks write-back: only arguments passed as variables carry the
  // swapped values back to the caller.
  std::swap(args[0].value, args[1].value);
  // The names the interpreter gives the argument records show which arguments were variables,
  // marked VAR, and which were values, marked VALUE.
  result.value = ScriptValue::string(args[0].name + "," + args[1].name);
  return true;
}

// A native that returns false becomes error 7, "Invalid parameters, function NAME".
bool failing(TScriptor&, TVarList&, VarRecord&) { return false; }
// The thrown message is added to the invalid-parameters error after " : ".
bool throwing(TScriptor&, TVarList&, VarRecord&) { throw ScriptError("bad value", 5); }
bool countArguments(TScriptor&, TVarList& args, VarRecord& result) {
  result.value = ScriptValue::integer(args.Count());
  return true;
}

// Names are given with spaces and mixed case, yet the scripts call them in upper case, so
// registration trims names and matching ignores case.
void registerTestNatives(TScriptor& scriptor) {
  scriptor.Functions().RegisterFunction(" swap ", swapArguments);
  scriptor.Functions().RegisterFunction("Fail", failing);
  scriptor.Functions().RegisterFunction("Throw", throwing);
  scriptor.Functions().RegisterFunction("Count", countArguments);
}

// An array element or an existing variable passes as VAR, while an unknown name or an expression
// passes as VALUE. COUNT with no parentheses takes no arguments, and in COUNT(1, COUNT((2), 3))
// the inner call gives 2, so the outer one also counts two arguments.
TEST(ScriptCall, NativeRoutinesWriteBackVarArguments) {
  const ScriptCase cases[] = {
      {"A := 1; B := 2; N := SWAP(A, B)", "A=int 2; B=int 1; N=string VAR,VAR"},
      {"A := 1; N := SWAP(A, 5)", "A=int 5; N=string VAR,VALUE"},
      {"A := 1; N := SWAP(A + 0, 7)", "A=int 1; N=string VALUE,VALUE"},
      {"A[2] := 1; B := 3; N := SWAP(A[2], B)", "A[2]=int 3; B=int 1; N=string VAR,VAR"},
      {"N := SWAP(UNKNOWN, 1)", "N=string VALUE,VALUE"},
      {"N := COUNT; M := COUNT(); K := COUNT(1, COUNT((2), 3))", "N=int 0; M=int 0; K=int 2"},
      {"A := 1; B := 2; SWAP(A, B)", "A=int 2; B=int 1"},
      {"N := FAIL(1)", " !7 Invalid parameters, function FAIL"},
      {"N := THROW(1)", " !7 Invalid parameters, function THROW : bad value"},
      {"N := SWAP(1, 2 3 4)",
       " !7 Invalid expression in function params: \x7F"
       "B2\x7F"
       "B3\x7F"
       "B4"},
  };
  // No host is given, and the natives are registered through the setup hook before the script
  // runs.
  for (const ScriptCase& c : cases)
    EXPECT_EQ(summarise(runScript(c.source, nullptr, registerTestNatives)), c.summary) << c.source;
}

// Registering an existing name replaces its routine instead of adding another. A name that is
// empty or starts with a digit is refused, and a null routine removes the entry.
TEST(ScriptCall, FunctionTableRegistration) {
  TFuncList table;
  EXPECT_TRUE(table.RegisterFunction(" max ", failing));
  EXPECT_TRUE(table.Exists("MAX"));
  EXPECT_TRUE(table.RegisterFunction("MAX", countArguments));  // replaces
  EXPECT_EQ(table.Count(), 1);
  EXPECT_FALSE(table.RegisterFunction("9LIVES", failing));
  EXPECT_FALSE(table.RegisterFunction("", failing));
  EXPECT_TRUE(table.RegisterFunction("Max", nullptr));  // removes
  EXPECT_FALSE(table.Exists("MAX"));
  EXPECT_EQ(table.Count(), 0);
}

}  // namespace
}  // namespace lu

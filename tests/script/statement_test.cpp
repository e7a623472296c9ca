// Statements: every form, jumps, and the statement errors with their codes.
#include <gtest/gtest.h>

#include "script_test_support.h"

namespace lu {
namespace {

using test::runScript;
using test::ScriptCase;
using test::summarise;

// Each case runs on a fresh FakeHost and is compared with summarise's text, so a variable that is
// never assigned is simply absent, as A is after EXIT. A dangling ELSE binds to the outer IF: "IF
// 0 THEN IF 1 THEN A := 1 ELSE A := 2" runs the ELSE and gives A=2, and "IF 1 THEN IF 0 ..." skips
// it. FOR leaves its control variable at the last value run, and an empty range such as 3 TO 1
// leaves it untouched at 7.
TEST(ScriptStatement, Forms) {
  // The bounds 2147483646 TO 2147483647 stop at the top value without wrapping. In "1.5 TO '3'"
  // the start rounds half-to-even to 2 and '3' converts to 3, so the last pass gives A=3. CONTINUE
  // skips only I=2, so N=1+3+4+5=13. The BREAK inside REPEAT also ends the enclosing FOR after its
  // first pass, as I=1 shows. CASE finds a match even when ELSE comes first or the range is
  // reversed (5 .. 3 holds 4), but '2' does not match the label 2.
  const ScriptCase cases[] = {
      {"A := 1;;B := 2;", "A=int 1; B=int 2"},
      {"BEGIN END; A := 1", "A=int 1"},
      {"BEGIN A := 1; BEGIN B := 2 END END", "A=int 1; B=int 2"},
      {"IF 1 < 2 THEN A := 1 ELSE A := 2", "A=int 1"},
      {"IF 1 > 2 THEN A := 1 ELSE A := 2", "A=int 2"},
      {"IF 0 THEN IF 1 THEN A := 1 ELSE A := 2", "A=int 2"},
      {"IF 1 THEN IF 0 THEN A := 1 ELSE A := 2; B := 3", "B=int 3"},
      {"IF 'true' THEN A := 1", "A=int 1"},
      {"I := 0; X1 := 0; FOR I := 1 TO 3 DO X1 := X1 + I", "I=int 3; X1=int 6"},
      {"I := 7; FOR I := 3 TO 1 DO A := 1", "I=int 7"},
      {"I := 0; N := 0; FOR I := 3 DOWNTO 1 DO N := N * 10 + I", "I=int 1; N=int 321"},
      {"I := 0; FOR I := 2147483646 TO 2147483647 DO A := I", "I=int 2147483647; A=int 2147483647"},
      {"I := 0; FOR I := -2147483647 DOWNTO -2147483648 DO A := I", "I=int -2147483648; A=int -2147483648"},
      {"I := 0; FOR I := 1.5 TO '3' DO A := I", "I=int 3; A=int 3"},
      {"I := 0; N := 0; FOR I := 1 TO 10 DO BEGIN IF I = 4 THEN BREAK; N := I END", "I=int 4; N=int 3"},
      {"I := 0; N := 0; FOR I := 1 TO 5 DO BEGIN IF I = 2 THEN CONTINUE; N := N + I END",
       "I=int 5; N=int 13"},
      {"K := 0; WHILE K < 5 DO K := K + 1", "K=int 5"},
      {"K := 0; WHILE TRUE DO BEGIN K := K + 1; IF K = 3 THEN BREAK END", "K=int 3"},
      {"R := 0; REPEAT R := R + 1; S := R UNTIL R >= 4", "R=int 4; S=int 4"},
      {"R := 0; REPEAT R := R + 1; IF R = 2 THEN BREAK UNTIL R >= 4", "R=int 2"},
      {"I := 0; FOR I := 1 TO 3 DO REPEAT BREAK UNTIL TRUE; A := 1", "I=int 1; A=int 1"},
      {"X1 := 3; CASE X1 OF 1: A := 1; 2 .. 5: A := 2; ELSE A := 3; END", "X1=int 3; A=int 2"},
      {"X1 := 9; CASE X1 OF 1: A := 1; 2 .. 5: A := 2; ELSE A := 3; END", "X1=int 9; A=int 3"},
      {"CASE 4 OF ELSE A := 3; 1, 4: A := 1; END", "A=int 1"},
      {"CASE 4 OF 5 .. 3: A := 1; END", "A=int 1"},
      {"CASE '2' OF 2: A := 1; ELSE A := 2; END", "A=int 2"},
      {"CASE 'B' OF 'A' .. 'C': A := 1; END", "A=int 1"},
      {"CASE 7 OF 1: A := 1; END; B := 1", "B=int 1"},
      {"CASE 1 OF 1: BEGIN A := 1; B := 2 END; END", "A=int 1; B=int 2"},
      {"EXIT; A := 1", ""},
      {"A := 0; L1: A := A + 1; IF A < 3 THEN GOTO L1", "A=int 3"},
      {"GOTO 10; A := 1; 10: B := 2", "B=int 2"},
      {"I := 0; FOR I := 1 TO 9 DO BEGIN IF I = 2 THEN GOTO DONE END; DONE: A := I", "I=int 2; A=int 2"},
      {"A := 1; L: ; GOTO X; X:", "A=int 1"},
      {"A", ""},
  };
  // The source is streamed into the failure message, so a mismatch names its case.
  for (const ScriptCase& c : cases) EXPECT_EQ(summarise(runScript(c.source)), c.summary) << c.source;
}

TEST(ScriptStatement, ErrorsWithCodes) {
  const ScriptCase cases[] = {
      {"BREAK", " !15 BREAK outside loop"},
      {"A := 1; CONTINUE; A := 2", "A=int 1 !15 CONTINUE outside loop"},
      {"BREAK 1", " !1 Invalid BREAK operator"},
      {"EXIT NOW", " !1 Invalid EXIT operator"},
      {"GOTO NOWHERE", " !18 Label NOWHERE not exist or unreacheble"},
      {"GOTO", " !1 Invalid label in GOTO"},
      {"GOTO 'X'", " !1 Invalid label in GOTO"},
      {"GOTO A B", " !1 Error in GOTO statement"},
      {"BEGIN A := 1; GOTO IN END; BEGIN IN: B := 1 END", "A=int 1 !18 Label IN not exist or unreacheble"},
      {"BEGIN", " !10 END expected"},
      {"BEGIN A := 1", " !10 END expected"},
      {"END", " !11 Too many END"},
      {"A := 1 END", " !11 Too many END"},
      {"BEGIN A := 1 END B", " !9 Invalid operator: B"},
      {"REPEAT A := 1", " !16 UNTIL expected"},
      {"UNTIL A", " !17 Too many UNTIL"},
      {"ELSE A := 1", " !9 ELSE without IF"},
      {"5", " !9 Invalid operator: 5"},
      {"THEN", " !9 Invalid operator: THEN"},
      {"A B", " !1 Found B, expected :=, (, [ or ;"},
      {"A := ", " !1 Empty string - not expression"},
      {"A := 1 2 3", " !1 Error in expression"},
      {"IF 'X' THEN A := 1", " !5 Invalid condition type"},
      {"IF (1 THEN A := 1", " !2 ')' expected"},
      {"FOR I := 1 DO A := 1", " !12 TO or DOWNTO expected"},
      {"FOR 1 := 1 TO 2 DO A := 1", " !13 FOR control variable expected"},
      {"FOR I = 1 TO 2 DO A := 1",
       " !9 Invalid \xEE\xF0"
       "erator: = ('FOR' expected "},
      {"I := 0; FOR I := 'X' TO 2 DO A := 1", "I=int 0 !5 Invalid loop variable value "},
      {"I := 0; FOR I := 1 TO 2 A := 1", "I=int 0 !14 DO expected"},
      {"FOR J := 1 TO 3 DO A := 1", " !1 Invalid variable name: J"},
      {"WHILE 1 A := 1", " !14 DO expected"},
      {"WHILE 'X' DO A := 1", " !5 Invalid condition type"},
      {"REPEAT A := 1 UNTIL 'X'", "A=int 1 !5 Invalid condition type"},
      {"CASE 1 A: B := 1; END", " !14 OF expected"},
      {"CASE 1 OF 1: A := 1", " !10 END expected"},
      {"CASE 1 OF 2: A := 1; ELSE A := 2; ELSE A := 3; END", " !28 Too many ELSEin CASE statement"},
      {"CASE 1 OF 2 A := 1; END", " !29 : expected"},
      {"CASE 1 OF : A := 1; END", " !29 Range defininition expected"},
      {"CASE 1 OF 'A' .. 2: A := 1; END", " !1 Invalid typecast in CASE range"},
      {"CASE 1 OF 2: A := 1; ", " !10 END expected"},
      {"!A := 1", " !4 Invalid variable name: !A"},
      {"PROCEDURE", " !4 Invalid procedure name"},
      {"PROCEDURE P; A := 1", " !2 ( expected"},
      {"PROCEDURE P(A B); A := 1", " !7 Invalid function call"},
      {"PROCEDURE P(); A := 1; PROCEDURE P(); A := 2", " !24 Duplicate procedure name"},
      {"USES 5", " !1 Invalid filename \"5\" in USES statement"},
      {"INCLUDE 'no_such_file.txt'", " !25 Can't open file \"'no_such_file.txt'\", error code 2"},
  };
  // The same table check as for the valid forms: one runScript per source, compared with
  // summarise's output.
  for (const ScriptCase& c : cases) EXPECT_EQ(summarise(runScript(c.source)), c.summary) << c.source;
}

// The event is set on the host before the run, so the single log line can end with it. The element
// part comes from the root, which the FakeHost constructor makes current.
TEST(ScriptStatement, FirstErrorWinsAndIsLoggedOnce) {
  test::FakeHost host;
  host.event = "ms_Down";
  const test::RunResult result = runScript("A := 1; B := 'x' - 1; C := 2", &host);
  EXPECT_EQ(result.errorCode, 5);
  // C := 2 follows the failing statement, so the absence of C proves the run stopped at the first
  // error.
  EXPECT_EQ(result.find("C"), nullptr);
  // This is an ASSERT rather than an EXPECT, so log[0] below is never read from an empty vector.
  ASSERT_EQ(result.log.size(), 1u);
  // The error in the expression names that expression's tokens, then the element and the event.
  EXPECT_EQ(result.log[0], "Invalid operand types for \"-\" ('x' - 1   in DURA <TLUDB>) ms_Down");
}

// This scriptor has no host. The unclosed "(" gets through Prepare and fails only in Execute, with
// code 1 and a false result.
TEST(ScriptStatement, ExecuteResetsTheErrorState) {
  TScriptor scriptor;
  const std::string bad = scriptor.Prepare("A := (");
  EXPECT_EQ(scriptor.ErrorCode(), 0);  // preparing does not evaluate statements
  EXPECT_FALSE(scriptor.Execute(bad));
  EXPECT_EQ(scriptor.ErrorCode(), 1);
  // A successful Execute clears both the code and the message left by the previous failure,
  // without any separate reset call.
  EXPECT_TRUE(scriptor.Execute(scriptor.Prepare("A := 1")));
  EXPECT_EQ(scriptor.ErrorCode(), 0);
  EXPECT_EQ(scriptor.ErrorMessage(), "");
}

// Positions into the compiled text are 1-based: they start at 1 and end at size + 1. ReadStatement
// stops at a semicolon outside blocks, so the whole BEGIN..END comes back as one statement.
// excerptOfCompiled(…, false) renders the tokens without spaces.
TEST(ScriptStatement, ReadersOverCompiledText) {
  TScriptor scriptor;
  const std::string text = TScriptor::Compile("BEGIN A; B END; C; IF X THEN Y ELSE Z");
  int position = 1;
  EXPECT_EQ(excerptOfCompiled(scriptor.ReadStatement(text, position, tokenSet({tkSemicolon})), false),
            "BEGINA;BEND");
  EXPECT_EQ(excerptOfCompiled(scriptor.ReadStatement(text, position, tokenSet({tkSemicolon})), false), "C");
  std::string upTo;
  // ReadUntil returns the token that stopped it, and its text includes the leading IF.
  EXPECT_EQ(scriptor.ReadUntil(text, position, tokenSet({tkThen}), upTo), tkThen);
  EXPECT_EQ(excerptOfCompiled(upTo, false), "IFX");
  // When the requested DO never appears, ReadUntil reads to the end of the text and returns tkEnd.
  EXPECT_EQ(scriptor.ReadUntil(text, position, tokenSet({tkDo}), upTo), tkEnd);
  EXPECT_EQ(excerptOfCompiled(upTo, false), "YELSEZ");

  const std::string call = TScriptor::Compile("(A, F(B, C), D[1])");
  position = 1;
  // Top-level arguments are split by CR LF. The commas inside F(B, C) and the subscript D[1] stay
  // within their own argument.
  const std::string args = scriptor.ReadArgs(call, position);
  EXPECT_EQ(excerptOfCompiled(args, false), "A\r\nF(B,C)\r\nD[1]");
  EXPECT_EQ(static_cast<size_t>(position), call.size() + 1);
}

TEST(ScriptStatement, RunawayRecursionEndsWithAnError) {
  // 10,000 levels are asked for; the call depth limit stops the run long before the stack is at risk.
  const test::RunResult result = runScript("PROCEDURE R(N); IF N < 10000 THEN R(N + 1); R(1)");
  EXPECT_EQ(result.errorCode, 7);
  EXPECT_EQ(result.errorMessage, "Too deep recursion, procedure R");
  std::string nested;
  for (int i = 0; i < 600; ++i) nested += "BEGIN ";
  for (int i = 0; i < 600; ++i) nested += "END ";
  // Six hundred nested BEGIN blocks go past the nesting limit. This failure is reported with code
  // 1 rather than the recursion code.
  const test::RunResult deepBlocks = runScript(nested);
  EXPECT_EQ(deepBlocks.errorCode, 1);
  EXPECT_EQ(deepBlocks.errorMessage, "Too deep nesting");
}

}  // namespace
}  // namespace lu

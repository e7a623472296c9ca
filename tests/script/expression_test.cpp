// Expressions through the interpreter: precedence, operand kinds, constants and the expression errors.
#include <gtest/gtest.h>

#include "script_test_support.h"

namespace lu {
namespace {

using test::runScript;
using test::ScriptCase;
using test::summarise;

// ^ always gives a float, and unary minus binds tighter than it (-2 ^ 2 is 4). 2147483646 stays an
// int, but 2147483647 and -2147483647 become floats. With two operands and no operator between
// them, the first is kept: 3..5 lexes as 3 followed by the name ..5, so V is 3. A numeric string
// plus a number adds numerically. A double-quoted key reads the host's text, and an unknown key
// stays as written, quotes included.
TEST(ScriptExpression, PrecedenceAndKinds) {
  const ScriptCase cases[] = {
      {"V := 1 + 2 * 3", "V=int 7"},
      {"V := 2 ^ 3 * 2", "V=float 16"},
      {"V := 1 + 2 = 3", "V=bool true"},
      {"A := 1; B := 5; V := A = 1 OR B = 2", "A=int 1; B=int 5; V=bool true"},
      {"V := TRUE AND (1 < 2)", "V=bool true"},
      {"V := (TRUE)", "V=bool true"},
      {"V := 7 / 2", "V=float 3.5"},
      {"V := '7' + 1", "V=float 8"},
      {"V := '7' + '1'", "V=string 71"},
      {"V := NOT 0; W := NOT 5", "V=int 1; W=int 0"},
      {"V := NOT TRUE; W := NOT FALSE", "V=int 0; W=int 1"},
      {"V := -2 ^ 2", "V=float 4"},
      {"V := 10 - 2 - 3", "V=int 5"},
      {"V := 2147483646; W := 2147483647; X2 := 2.", "V=int 2147483646; W=float 2147483647; X2=float 2"},
      {"V := -2147483647", "V=float -2147483647"},
      {"V := 1 2", "V=int 1"},
      {"V := 1 SHL 4 + 1", "V=int 17"},
      {"V := 6 AND 3 = 2", "V=int 0"},
      {"V := 'abc' < 'abd'", "V=bool true"},
      {"V := \"KEY\" + '!'", "V=string Hello!"},
      {"V := \"NOKEY\"", "V=string \"NOKEY\""},
      {"V := \"NOKEY\" + ''", "V=string \"NOKEY\""},
      {"V := ''", "V=string "},
      {"V := 1,5", " !1 Error in expression"},
      {"V := 3..5", "V=int 3"},
  };
  // Each case gets a new host that maps KEY to Hello.
  for (const ScriptCase& c : cases) {
    test::FakeHost host;
    host.texts["KEY"] = "Hello";
    EXPECT_EQ(summarise(runScript(c.source, &host)), c.summary) << c.source;
  }
}

TEST(ScriptExpression, ErrorsWithCodes) {
  const ScriptCase cases[] = {
      {"V := ", " !1 Empty string - not expression"},
      {"V := (1 + 2", " !2 ')' expected"},
      {"V := 1 + )", " !1 Unknown or invalid operator in expression: )"},
      {"V := 'abc", " !6 Unterminated string: 'abc"},
      {"V := 1E5", " !1 Invalid number: 1E5"},
      {"V := 1.2.3", " !1 Invalid number: 1.2.3"},
      {"V := 'A' - 1", " !5 Invalid operand types for \"-\""},
      {"V := NOT 'X'", " !5 Invalid operand types for \"NOT\""},
      {"V := 1 / 0", " !5 Invalid operand types for \"/\""},
      {"V := - -1", " !1 Unknown or invalid operator in expression: -"},
      {"V := 1 2 3", " !1 Error in expression"},
      {"V := 'a' AND 1", " !5 Invalid operand types for \"AND\""},
  };
  for (const ScriptCase& c : cases) EXPECT_EQ(summarise(runScript(c.source)), c.summary) << c.source;
}

// A native that starts a second evaluation must not disturb the outer one it interrupts: 1 + 100 +
// 2 must come out as 103.
TEST(ScriptExpression, EvaluateRestoresTheOuterExpression) {
  test::FakeHost host;
  TScriptor scriptor;
  scriptor.SetHost(&host);
  // A native that evaluates another expression while the caller's expression is half read.
  scriptor.Functions().RegisterFunction("Inner", [](TScriptor& s, TVarList&, VarRecord& result) {
    VarRecord inner;
    const bool ok = s.Evaluate(TScriptor::Compile("10 * 10"), inner);
    result.value = inner.value;
    return ok;
  });
  VarRecord value;
  ASSERT_TRUE(scriptor.Evaluate(TScriptor::Compile("1 + Inner() + 2"), value));
  EXPECT_EQ(value.value.toInteger(), 103);
  EXPECT_TRUE(scriptor.Evaluate(TScriptor::Compile("TRUE"), value));
  // Evaluating a bare constant names the result after that constant.
  EXPECT_EQ(value.name, "TRUE");
}

// Five thousand levels of parentheses must stop with error 1 rather than exhaust the stack.
TEST(ScriptExpression, DeepNestingEndsWithAnError) {
  const std::string source = "V := " + std::string(5000, '(') + "1" + std::string(5000, ')');
  const test::RunResult result = runScript(source);
  EXPECT_EQ(result.errorCode, 1);
  EXPECT_EQ(result.errorMessage, "Too deep nesting");
}

// Index lists and call arguments nest like parentheses: deep ones end with the same error instead of
// exhausting the stack, and moderate ones still work.
TEST(ScriptExpression, DeepIndexesAndArgumentsEndWithAnError) {
  // Builds depth copies of open, then 1, then depth copies of close: depth 2 with A[ and ] gives
  // A[A[1]]. With A[1] = 1, each level reads 1 again, so a successful run gives int 1.
  const auto nestedIn = [](const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  const struct {
    std::string source;
    int code;
    const char* value;  // V when the run succeeds
  } cases[] = {
      {"A[1] := 1; V := " + nestedIn("A[", "]", 20000), 1, nullptr},
      {"A[1] := 1; V := " + nestedIn("A[", "]", 50), 0, "int 1"},
      {"A[1] := 1; A[" + nestedIn("A[", "]", 20000) + "] := 2", 1, nullptr},
      {"FUNCTION F(X); RESULT := X; V := " + nestedIn("F(", ")", 20000), 1, nullptr},
      {"FUNCTION F(X); RESULT := X; V := " + nestedIn("F(", ")", 50), 0, "int 1"},
  };
  for (const auto& c : cases) {
    const test::RunResult result = runScript(c.source);
    // Only the first 40 characters are shown, which keeps failure messages short for sources
    // thousands of characters long.
    EXPECT_EQ(result.errorCode, c.code) << c.source.substr(0, 40);
    if (c.code != 0) {
      EXPECT_EQ(result.errorMessage, "Too deep nesting") << c.source.substr(0, 40);
    }
    if (c.value) {
      ASSERT_NE(result.find("V"), nullptr);
      EXPECT_EQ(test::describeValue(*result.find("V")), c.value);
    }
  }
}

}  // namespace
}  // namespace lu

// Scripts run again on the same interpreter: the second run reads the parsed forms kept from the first one
// (expression trees, split statement lists, remembered variable places) and must behave exactly like the
// first: the same variables, errors, log lines and host calls. Also the changes that make a remembered form
// stale: a name that becomes a routine or a procedure, variables removed, renamed or added, host names
// turning local.
#include <gtest/gtest.h>

#include "script_test_support.h"

namespace lu {
namespace {

using test::FakeHost;
using test::summarise;

// Everything a run leaves behind that a script or the host can observe.
struct Observed {
  std::string summary;
  std::vector<std::string> log;
  std::vector<std::string> calls;
};

// A host with one property P on the root and a text for the language key HELLO.
void fillHost(FakeHost& host) {
  host.at(host.root).properties["P"] = ScriptValue::integer(5);
  host.texts["HELLO"] = "Hi";
}

Observed runOn(TScriptor& scriptor, const std::string& program) {
  FakeHost host;
  fillHost(host);
  scriptor.SetHost(&host);
  scriptor.Variables().Clear();
  scriptor.Execute(program);
  test::RunResult result;
  result.errorCode = scriptor.ErrorCode();
  result.errorMessage = scriptor.ErrorMessage();
  for (const VarRecord& record : scriptor.Variables()) result.variables.push_back(record);
  Observed observed{summarise(result), host.log, host.calls};
  scriptor.SetHost(nullptr);
  return observed;
}

TEST(ScriptRepeatRun, SecondRunMatchesTheFirst) {
  const char* sources[] = {
      "S := 0; I := 0; FOR I := 1 TO 20 DO S := S + I * 2 - 1",
      "S := 2147483600; I := 0; FOR I := 1 TO 100 DO S := S + I",
      "X := 0.0; I := 0; FOR I := 1 TO 10 DO X := X + 0.25",
      "A := 0; I := 0; FOR I := 1 TO 5 DO A := A + 10 / (3 - I)",
      "I := 0; FOR I := 1 TO 5 DO A[I] := I * I; S := 0; FOR I := 1 TO 5 DO S := S + A[I] + A[6 - I]",
      "I := 0; FOR I := 1 TO 3 DO A[I, I] := I; S := A[2, 2]",
      "I := 0; FOR I := 1 TO 3 DO S := S + A[I]",
      "A := 1; I := 0; FOR I := 1 TO 3 DO A[I] := I",
      "S := 'ABC'; R := ''; N := 0; FOR N := 1 TO 3 DO R := R + S[N]",
      "S := 'ABC'; N := 0; FOR N := 1 TO 4 DO R := S[N]",
      "S := \"HELLO\"; R := ''; I := 0; FOR I := 1 TO 2 DO R := R + S + '!'",
      "I := 0; FOR I := 1 TO 2 DO Q := UNKNOWN + I + P",
      "I := 0; FOR I := 1 TO 3 DO P := P + I; R := P",
      "I := 0; FOR I := 1 TO 3 DO B := (I > 1) AND TRUE OR NOT (I = 3)",
      "I := 0; FOR I := 1 TO 3 DO B := 'x' - I",
      "I := 0; FOR I := 1 TO 3 DO B := -I + +I - -(I)",
      "FUNCTION ADD(A, B); RESULT := A + B; S := 0; I := 0; FOR I := 1 TO 10 DO S := ADD(S, I)",
      "PROCEDURE INC(V); V := V + 1; X := 0; I := 0; FOR I := 1 TO 3 DO INC(X)",
      "FUNCTION F(N); IF N < 2 THEN RESULT := 1 ELSE RESULT := N * F(N - 1); R := F(10)",
      "A := 0; L1: A := A + 1; IF A < 3 THEN GOTO L1; B := A",
      "I := 0; FOR I := 1 TO 9 DO BEGIN IF I = 2 THEN GOTO DONE END; DONE: A := I",
      "A := 1; BEGIN B := 2; C := 3",
      "A := 1; B := 2; END; C := 3",
      "K := 0; WHILE K < 5 DO BEGIN K := K + 1; IF K = 3 THEN CONTINUE; M := K END",
      "R := 0; REPEAT R := R + 1 UNTIL R >= 4",
      "V := 1 2; W := (1 + 2) 3",
      "V := 1 2 3",
      "V := 1 + ; W := 2",
      "X.Y := 3; Z := X.Y + 1",
  };
  for (const char* source : sources) {
    TScriptor scriptor;
    const std::string program = scriptor.Prepare(source);
    const Observed first = runOn(scriptor, program);
    const Observed second = runOn(scriptor, program);
    EXPECT_EQ(second.summary, first.summary) << source;
    EXPECT_EQ(second.log, first.log) << source;
    EXPECT_EQ(second.calls, first.calls) << source;
  }
}

TEST(ScriptRepeatRun, ValuesOfCachedLoops) {
  // The expected values, so that both runs being equally wrong cannot pass.
  const test::ScriptCase cases[] = {
      {"S := 0; I := 0; FOR I := 1 TO 20 DO S := S + I * 2 - 1", "S=int 400; I=int 20"},
      {"S := 2147483600; I := 0; FOR I := 1 TO 100 DO S := S + I", "S=float 2147488650; I=int 100"},
      {"A := 0; I := 0; FOR I := 1 TO 5 DO A := A + 10 / (3 - I)",
       "A=float 15; I=int 3 !5 Invalid operand types for \"/\""},
      {"S := 'ABC'; R := ''; N := 0; FOR N := 1 TO 3 DO R := R + S[N]",
       "S=string ABC; R=string ABC; N=int 3"},
      {"S := \"HELLO\"; R := ''; I := 0; FOR I := 1 TO 2 DO R := R + S + '!'",
       "S=string \"HELLO\"; R=string Hi!Hi!; I=int 2"},
      {"I := 0; FOR I := 1 TO 3 DO P := P + I; R := P", "I=int 3; R=int 11"},
      {"I := 0; FOR I := 3 DOWNTO 1 DO A[I] := I; S := 0; FOR I := 1 TO 3 DO S := S * 10 + A[I] + A[4 - I] * "
       "0",
       "I=int 3; A[3]=int 3; A[2]=int 2; A[1]=int 1; S=int 123"},
      {"I := 0; FOR I := 1 TO 4 DO A[I * 2] := I; S := 0; FOR I := 1 TO 4 DO S := S * 10 + A[I * 2]",
       "I=int 4; A[2]=int 1; A[4]=int 2; A[6]=int 3; A[8]=int 4; S=int 1234"},
      {"A := 1; I := 0; FOR I := 1 TO 3 DO A[I] := I", "A=int 1; I=int 1 !5 Invalid variable type: A"},
  };
  for (const test::ScriptCase& c : cases) {
    TScriptor scriptor;
    const std::string program = scriptor.Prepare(c.source);
    EXPECT_EQ(runOn(scriptor, program).summary, c.summary) << c.source;
    EXPECT_EQ(runOn(scriptor, program).summary, c.summary) << c.source;
  }
}

// New variables made again and again (a function's parameters and RESULT on every call, new array elements):
// the host is asked for each before it is made, and a name the host holds stays the host's.
TEST(ScriptRepeatRun, NewVariablesAskTheHostFirst) {
  const struct {
    const char* source;
    const char* summary;
    std::vector<std::string> calls;
  } cases[] = {
      {"FUNCTION ADD(A, B); RESULT := A + B; S := 0; I := 0; FOR I := 1 TO 2 DO S := ADD(S, I)",
       "S=int 3; I=int 2",
       {"set 1 S", "set 1 I", "set 1 A", "set 1 B", "set 1 RESULT", "set 1 A", "set 1 B", "set 1 RESULT"}},
      {"FUNCTION F(Q); RESULT := Q * 2; R := F(3) + F(4)",
       "R=int 14",
       {"set 1 Q", "set 1 RESULT", "set 1 Q", "set 1 RESULT", "set 1 R"}},
      {"FUNCTION F(P); RESULT := P * 2; R := F(3) + F(4)",
       "R=int 14",
       {"set 1 P", "get 1 P", "set 1 RESULT", "set 1 P", "get 1 P", "set 1 RESULT", "set 1 R"}},
      {"I := 0; FOR I := 1 TO 3 DO A[I] := I * 10; S := A[1] + A[3]",
       "I=int 3; A[1]=int 10; A[3]=int 30; S=int 40",
       {"set 1 I", "set 1 A[1]", "set 1 A[2]", "set 1 A[3]", "set 1 S"}},
      {"I := 0; FOR I := 1 TO 3 DO BEGIN A[I] := I; A[I] := A[I] + 1 END",
       "I=int 3; A[1]=int 2; A[3]=int 4",
       {"set 1 I", "set 1 A[1]", "set 1 A[2]", "get 1 A[2]", "set 1 A[2]", "set 1 A[3]"}},
  };
  for (const auto& c : cases) {
    TScriptor scriptor;
    const std::string program = scriptor.Prepare(c.source);
    for (int run = 0; run < 2; ++run) {
      FakeHost host;
      host.at(host.root).properties["P"] = ScriptValue::integer(5);
      host.at(host.root).properties["A[2]"] = ScriptValue::integer(0);
      scriptor.SetHost(&host);
      scriptor.Variables().Clear();
      scriptor.Execute(program);
      test::RunResult result;
      result.errorCode = scriptor.ErrorCode();
      result.errorMessage = scriptor.ErrorMessage();
      for (const VarRecord& record : scriptor.Variables()) result.variables.push_back(record);
      EXPECT_EQ(summarise(result), c.summary) << c.source;
      EXPECT_EQ(host.calls, c.calls) << c.source;
      EXPECT_TRUE(host.log.empty()) << c.source;
      scriptor.SetHost(nullptr);
    }
  }
}

class ScriptStaleForms : public ::testing::Test {
 protected:
  void SetUp() override {
    fillHost(host);
    scriptor.SetHost(&host);
  }
  // Evaluates the same compiled text each time, so that its parsed form is reused.
  ScriptValue eval(const std::string& compiled) {
    VarRecord result;
    EXPECT_TRUE(scriptor.Evaluate(compiled, result)) << scriptor.ErrorMessage();
    return result.value;
  }
  void setVar(const std::string& name, int value) {
    scriptor.SetScriptVar(VarRecord{name, ScriptValue::integer(value)});
  }

  FakeHost host;
  TScriptor scriptor;
};

TEST_F(ScriptStaleForms, NameBecomesANativeRoutine) {
  const std::string text = TScriptor::Compile("X + 1");
  setVar("X", 1);
  EXPECT_EQ(eval(text).toInteger(), 2);
  scriptor.Functions().RegisterFunction("X", [](TScriptor&, TVarList&, VarRecord& result) {
    result.value = ScriptValue::integer(10);
    return true;
  });
  EXPECT_EQ(eval(text).toInteger(), 11);
  scriptor.Functions().RegisterFunction("X", nullptr);
  EXPECT_EQ(eval(text).toInteger(), 2);
}

TEST_F(ScriptStaleForms, NameBecomesAProcedure) {
  const std::string text = TScriptor::Compile("F + 1");
  setVar("F", 1);
  EXPECT_EQ(eval(text).toInteger(), 2);
  ASSERT_TRUE(scriptor.Execute(scriptor.Prepare("FUNCTION F(); RESULT := 5; Z := 0")));
  EXPECT_EQ(eval(text).toInteger(), 6);
  ASSERT_TRUE(scriptor.Execute(scriptor.Prepare("Z := 0")));
  EXPECT_EQ(eval(text).toInteger(), 2);
}

TEST_F(ScriptStaleForms, VariablesMovedRemovedAndRenamed) {
  const std::string text = TScriptor::Compile("B * 10 + A");
  setVar("A", 1);
  setVar("B", 2);
  EXPECT_EQ(eval(text).toInteger(), 21);
  // B moves to position 0 and A to position 1.
  scriptor.Variables().Remove("A");
  setVar("A", 3);
  EXPECT_EQ(eval(text).toInteger(), 23);
  // Renamed in place: A is gone, so the host is asked and warns.
  scriptor.Variables()[1].name = "C";
  host.log.clear();
  EXPECT_EQ(eval(text).toInteger(), 20);
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0].rfind("Not var A", 0), 0u) << host.log[0];
  // An array of the same name makes a plain read an error.
  setVar("A", 4);
  EXPECT_EQ(eval(text).toInteger(), 24);
  setVar("B[1]", 0);
  VarRecord result;
  EXPECT_FALSE(scriptor.Evaluate(text, result));
  EXPECT_EQ(scriptor.ErrorMessage(), "Array with same name exist : B");
}

TEST_F(ScriptStaleForms, ArrayElementsMove) {
  const std::string text = TScriptor::Compile("A[I]");
  for (int i = 1; i <= 3; ++i) setVar("A[" + std::to_string(i) + "]", i * 10);
  setVar("I", 2);
  EXPECT_EQ(eval(text).toInteger(), 20);
  // A[1] goes: every element moves down by one place.
  scriptor.Variables().Remove("A[1]");
  EXPECT_EQ(eval(text).toInteger(), 20);
  setVar("I", 3);
  EXPECT_EQ(eval(text).toInteger(), 30);
  setVar("A[1]", 5);  // now the last one in the list
  setVar("I", 1);
  EXPECT_EQ(eval(text).toInteger(), 5);
  setVar("I", 2);
  EXPECT_EQ(eval(text).toInteger(), 20);
}

TEST_F(ScriptStaleForms, HostNameTurnsLocal) {
  const std::string text = TScriptor::Compile("P + 1");
  EXPECT_EQ(eval(text).toInteger(), 6);
  EXPECT_EQ(host.calls, std::vector<std::string>{"get 1 P"});
  scriptor.AddVar(VarRecord{"P", ScriptValue::integer(1)});
  host.calls.clear();
  EXPECT_EQ(eval(text).toInteger(), 2);
  EXPECT_TRUE(host.calls.empty());
  scriptor.Variables().Remove("P");
  EXPECT_EQ(eval(text).toInteger(), 6);
  EXPECT_EQ(host.calls, std::vector<std::string>{"get 1 P"});
}

TEST_F(ScriptStaleForms, ResultNameAfterTrueOrFalse) {
  setVar("X", 1);
  for (int round = 0; round < 2; ++round) {
    VarRecord result;
    result.name = "KEPT";
    ASSERT_TRUE(scriptor.Evaluate(TScriptor::Compile("(FALSE) OR X = 1"), result));
    EXPECT_EQ(result.name, "FALSE");
    EXPECT_TRUE(result.value.toBoolean());
    result.name = "KEPT";
    ASSERT_TRUE(scriptor.Evaluate(TScriptor::Compile("X = 1 AND TRUE"), result));
    EXPECT_EQ(result.name, "KEPT");
  }
}

}  // namespace
}  // namespace lu

// The general built-ins seen from scripts: snippets run through the interpreter, checking that variable
// arguments are written back, that calls without parentheses work, and the failure message and code a
// refused call leaves in the interpreter.
#include "builtins_harness.h"

namespace lu::testing {
namespace {

// A script, the variable to read once it has run, and the value that variable must hold.
struct SnippetCase {
  std::string source;
  std::string variable;
  ScriptValue expected;
};

// Worked values: Insert gives 'AXBC' and Delete(S, 1, 2) leaves 'BC'. 5 + 1 + 10 - 2 = 14.
// Round(2.5) + Trunc(-2.7) + Mod(-7, 3) = 2 - 2 - 1 = -1. Val stops at the 'a', the third
// character. DecodeDate writes the month as a wide integer. Date is called without parentheses.
TEST(ScriptBuiltinsScript, SnippetsLeaveTheseValues) {
  const SnippetCase table[] = {
      {"S := 'ABC'; Insert('X', S, 2); Delete(S, 1, 2);", "S", ScriptValue::string("BC")},
      {"X := 5; Inc(X); Inc(X, 10); Dec(X, 2);", "X", ScriptValue::integer(14)},
      {"Y := 0; M := 0; D := 0; DecodeDate(EncodeDate(2000, 2, 29), Y, M, D);", "M",
       ScriptValue::wideInteger(2)},
      {"V := 1; C := 1; Val('12a', V, C);", "C", ScriptValue::integer(3)},
      {"S := Format('%d of %d', 3, 10);", "S", ScriptValue::string("3 of 10")},
      {"S := UpperCase(Copy('hello', 2, 3)) + IntToStr(Poss('l', 'hello'));", "S",
       ScriptValue::string("ELL3")},
      {"N := Round(2.5) + Trunc(-2.7) + Mod(-7, 3);", "N", ScriptValue::integer(-1)},
      {"B := DayOfWeek(EncodeDate(1899, 12, 30)) = 7;", "B", ScriptValue::boolean(true)},
      {"S := Decode(2, 1, 'one', 2, 'two', 'other');", "S", ScriptValue::string("two")},
      {"T := Date;", "T", ScriptValue::date(0)},  // only the kind is compared for the clock
  };
  for (const SnippetCase& c : table) {
    SCOPED_TRACE(c.source);
    // A fresh harness for each snippet keeps variables from one row out of the next.
    BuiltinHarness harness;
    TScriptor& scriptor = harness.scriptor();
    ASSERT_TRUE(scriptor.Execute(scriptor.Prepare(c.source))) << scriptor.ErrorMessage();
    const VarRecord* record = scriptor.Variables().FindLocal(c.variable);
    ASSERT_NE(record, nullptr);
    // T holds the current date, so the expected value is ignored and only the kind is checked.
    if (c.variable == "T") {
      EXPECT_EQ(record->value.kind(), ValueKind::Date);
      continue;
    }
    EXPECT_TRUE(record->value.sameAs(c.expected)) << describe(record->value);
  }
}

// A refused call stops Execute with error code 7 and a message naming the function in upper case.
// Only the MOD and STRTOFLOAT rows expect the routine's own text after " : ". Insert fails because
// 'ABC' is a value where a variable is required, Max because it mixes kinds, and Copy because it
// gets two arguments.
TEST(ScriptBuiltinsScript, RefusedCallsReportTheFunction) {
  struct FailureCase {
    std::string source;
    std::string message;
  };
  const FailureCase table[] = {
      {"X := Mod(1, 0);", "Invalid parameters, function MOD : Division by zero"},
      {"Insert('X', 'ABC', 2);", "Invalid parameters, function INSERT"},
      {"X := Max(1, 2.5);", "Invalid parameters, function MAX"},
      {"X := Copy('A', 1);", "Invalid parameters, function COPY"},
      {"X := StrToFloat('12a');",
       "Invalid parameters, function STRTOFLOAT : '12a' is not a valid floating point value"},
  };
  for (const FailureCase& c : table) {
    SCOPED_TRACE(c.source);
    BuiltinHarness harness;
    TScriptor& scriptor = harness.scriptor();
    EXPECT_FALSE(scriptor.Execute(scriptor.Prepare(c.source)));
    EXPECT_EQ(scriptor.ErrorCode(), 7);
    EXPECT_EQ(scriptor.ErrorMessage(), c.message);
  }
}

}  // namespace
}  // namespace lu::testing

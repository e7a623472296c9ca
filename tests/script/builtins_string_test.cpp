// The string built-ins called directly through the function table: results, failures (argument counts,
// values given where variables are required, conversions), Val's error positions, Insert/Delete write-back,
// Cyrillic case changes and the Unicode-mode character counting.
#include "builtins_harness.h"

namespace lu::testing {
namespace {

// These build expected results for runCallTable, which compares kind and value.
ScriptValue str(std::string text) { return ScriptValue::string(std::move(text)); }
ScriptValue num(int32_t value) { return ScriptValue::integer(value); }
ScriptValue flt(double value) { return ScriptValue::real(value); }

// Char keeps the low byte, so 321 gives 65 and -1 gives 0xFF. StrToInt accepts leading blanks, a
// sign and a '$', '0x' or 'x' hex prefix, and reads 32-bit hex with wrap-around, so '$FFFFFFFF'
// gives -1. It gives 0 for anything else, including a trailing blank, '$100000000' and 2147483648.
// FloatToStr prints ±1e-20 as "0". Copy treats From below 1 as 1, truncates floats (2.9 to 2,
// giving "EL") and answers "" for a huge From rather than failing.
TEST(ScriptBuiltinsString, ResultsAndFailures) {
  BuiltinHarness harness;
  runCallTable(harness, {
                            // Char: the low 8 bits of the integer.
                            {"Char", {I(65)}, str("A")},
                            {"Char", {I(321)}, str("A")},
                            {"Char", {I(-1)}, str("\xFF")},
                            {"Char", {F(65.5)}, str("B")},  // halves to even: 66
                            {"Char", {S("x")}, kFails},
                            {"Char", {}, kFails},
                            // IntToStr: the argument as integer, halves to even.
                            {"IntToStr", {I(-42)}, str("-42")},
                            {"IntToStr", {F(2.5)}, str("2")},
                            {"IntToStr", {F(3.5)}, str("4")},
                            {"IntToStr", {S("abc")}, kFails},
                            {"IntToStr", {I(1), I(2)}, kFails},
                            // StrToInt never fails.
                            {"StrToInt", {S("12a")}, num(0)},
                            {"StrToInt", {S("$1F")}, num(31)},
                            {"StrToInt", {S("  -42")}, num(-42)},
                            {"StrToInt", {S("+7")}, num(7)},
                            {"StrToInt", {S("0x10")}, num(16)},
                            {"StrToInt", {S("x1f")}, num(31)},
                            {"StrToInt", {S("-$10")}, num(-16)},
                            {"StrToInt", {S("$FFFFFFFF")}, num(-1)},
                            {"StrToInt", {S("$100000000")}, num(0)},
                            {"StrToInt", {S("2147483647")}, num(2147483647)},
                            {"StrToInt", {S("2147483648")}, num(0)},
                            {"StrToInt", {S("-2147483648")}, num(INT32_MIN)},
                            {"StrToInt", {S("12 ")}, num(0)},
                            {"StrToInt", {S("")}, num(0)},
                            {"StrToInt", {S("$")}, num(0)},
                            // FloatToStr: fixed notation, trailing zeros and point removed.
                            {"FloatToStr", {F(2.50)}, str("2.5")},
                            {"FloatToStr", {I(-3)}, str("-3")},
                            {"FloatToStr", {F(0.25)}, str("0.25")},
                            {"FloatToStr", {F(1e20)}, str("100000000000000000000")},
                            {"FloatToStr", {F(1e-20)}, str("0")},
                            {"FloatToStr", {F(-1e-20)}, str("0")},
                            {"FloatToStr", {S("1.50")}, str("1.5")},
                            // StrToFloat: the trimmed text must be a complete number.
                            {"StrToFloat", {S(" 3.25 ")}, flt(3.25)},
                            {"StrToFloat", {S("-1e3")}, flt(-1000.0)},
                            {"StrToFloat", {S("12a")}, kFails},
                            {"StrToFloat", {S("")}, kFails},
                            {"StrToFloat", {S("1,5")}, kFails},
                            // Copy: From below 1 counts as 1; truncated arguments.
                            {"Copy", {S("HELLO"), I(2), I(3)}, str("ELL")},
                            {"Copy", {S("HELLO"), I(0), I(2)}, str("HE")},
                            {"Copy", {S("HELLO"), I(-5), I(2)}, str("HE")},
                            {"Copy", {S("HELLO"), I(9), I(1)}, str("")},
                            {"Copy", {S("HELLO"), I(4), I(100)}, str("LO")},
                            {"Copy", {S("HELLO"), I(2), I(0)}, str("")},
                            {"Copy", {S("HELLO"), F(2.9), F(2.9)}, str("EL")},
                            {"Copy", {S("HELLO"), F(1e300), I(1)}, str("")},
                            {"Copy", {S("HELLO"), I(1)}, kFails},
                            // Poss(Sub, S)
                            {"Poss", {S("L"), S("HELLO")}, num(3)},
                            {"Poss", {S("LO"), S("HELLO")}, num(4)},
                            {"Poss", {S("Z"), S("HELLO")}, num(0)},
                            {"Poss", {S(""), S("HELLO")}, num(0)},
                            {"Poss", {S("L")}, kFails},
                            // Length and DelLastChar outside Unicode mode count bytes.
                            {"Length", {S("HELLO")}, num(5)},
                            {"Length", {S("")}, num(0)},
                            {"Length", {S("\x01\x16\x04z")}, num(4)},
                            {"Length", {I(1234)}, num(4)},
                            {"DelLastChar", {S("ABC")}, str("AB")},
                            {"DelLastChar", {S("")}, str("")},
                            {"DelLastChar", {S("A\x01\x16\x04")}, str("A\x01\x16")},
                            // Trim family: bytes up to 32 go.
                            {"Trim", {S(" \tA B \r\n")}, str("A B")},
                            {"TrimLeft", {S(" \tA B \r\n")}, str("A B \r\n")},
                            {"TrimRight", {S(" \tA B \r\n")}, str(" \tA B")},
                            {"Trim", {S("   ")}, str("")},
                            {"Trim", {}, kFails},
                            // Case changes cover Windows-1251 Cyrillic letters (а=E0, А=C0, ё=B8, Ё=A8).
                            {"UpperCase", {S("abc\xE0\xE1\xB8 1")}, str("ABC\xC0\xC1\xA8 1")},
                            {"LowerCase", {S("ABC\xC0\xC1\xA8 1")}, str("abc\xE0\xE1\xB8 1")},
                            {"UpperCase", {S("a"), S("b")}, kFails},
                        });
}

// Val returns nothing and writes the number to its second argument and a code to its third. The
// code is 0 on success, otherwise the 1-based position of the first character that does not fit:
// '12a' gives 3 and '7 ' gives 2. An empty text or an out-of-range '1e999' gives 1. On any failure
// the number is 0.0, even when a prefix would have parsed.
TEST(ScriptBuiltinsString, ValWritesNumberAndErrorPosition) {
  struct ValCase {
    std::string text;
    double value;
    int32_t code;
  };
  const ValCase table[] = {
      {"12.5", 12.5, 0}, {"  7", 7.0, 0}, {"-1.5e2", -150.0, 0}, {"+.5", 0.5, 0},  {"3.", 3.0, 0},
      {"12a", 0.0, 3},   {"", 0.0, 1},    {"7 ", 0.0, 2},        {"1e", 0.0, 3},   {".", 0.0, 2},
      {"1.2.3", 0.0, 4}, {"abc", 0.0, 1}, {"-", 0.0, 2},         {"1e+x", 0.0, 4}, {"1e999", 0.0, 1},
  };
  BuiltinHarness harness;
  for (const ValCase& c : table) {
    SCOPED_TRACE("Val('" + c.text + "')");
    // Both variables start at 99, so each row shows that they are overwritten, even when the new
    // value is 0.
    const Outcome outcome = harness.call("Val", {S(c.text), Var(I(99)), Var(I(99))});
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(outcome.result.isEmpty());
    // The number comes back as a real although the variable started as an integer.
    EXPECT_TRUE(outcome.args[1].value.sameAs(ScriptValue::real(c.value))) << describe(outcome.args[1].value);
    EXPECT_TRUE(outcome.args[2].value.sameAs(ScriptValue::integer(c.code)))
        << describe(outcome.args[2].value);
  }
}

// Val needs exactly three arguments, and only when both the second and third are marked as
// variables.
TEST(ScriptBuiltinsString, ValRequiresTwoVariables) {
  BuiltinHarness harness;
  const std::vector<std::vector<Arg>> refused = {
      {S("1"), I(0), Var(I(0))},
      {S("1"), Var(I(0)), I(0)},
      {S("1"), Var(I(0))},
      {S("1"), Var(I(0)), Var(I(0)), Var(I(0))},
  };
  for (size_t row = 0; row < refused.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(harness.call("Val", refused[row]).ok);
  }
}

// Insert clamps its position, so 0 puts the text at the front and 10 at the end. It truncates a
// float position: 3.7 becomes 3, placing "XY" before 'C'. Delete leaves the text unchanged for
// index 0, for an index past the end or for a negative count, and a count running past the end
// removes to the end.
TEST(ScriptBuiltinsString, InsertAndDeleteWriteTheVariableBack) {
  struct EditCase {
    std::string name;
    std::vector<Arg> args;
    int variableIndex;
    std::string expected;
  };
  const EditCase table[] = {
      {"Insert", {S("X"), Var(S("ABC")), I(2)}, 1, "AXBC"},
      {"Insert", {S("X"), Var(S("ABC")), I(0)}, 1, "XABC"},
      {"Insert", {S("X"), Var(S("ABC")), I(10)}, 1, "ABCX"},
      {"Insert", {S("XY"), Var(S("ABC")), F(3.7)}, 1, "ABXYC"},
      {"Delete", {Var(S("AXBC")), I(1), I(2)}, 0, "BC"},
      {"Delete", {Var(S("ABC")), I(2), I(100)}, 0, "A"},
      {"Delete", {Var(S("ABC")), I(0), I(1)}, 0, "ABC"},
      {"Delete", {Var(S("ABC")), I(4), I(1)}, 0, "ABC"},
      {"Delete", {Var(S("ABC")), I(1), I(-1)}, 0, "ABC"},
  };
  BuiltinHarness harness;
  for (const EditCase& c : table) {
    SCOPED_TRACE(c.name + " -> " + c.expected);
    const Outcome outcome = harness.call(c.name, c.args);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // The edited text must appear both in the variable's record and as the routine's result.
    EXPECT_TRUE(outcome.args[c.variableIndex].value.sameAs(str(c.expected)))
        << describe(outcome.args[c.variableIndex].value);
    EXPECT_TRUE(outcome.result.sameAs(str(c.expected))) << describe(outcome.result);
  }
}

// The argument to be edited must be a variable, and making a different argument a variable does
// not help. Delete with two arguments fails on its count.
TEST(ScriptBuiltinsString, InsertAndDeleteRefuseValues) {
  BuiltinHarness harness;
  runCallTable(harness, {
                            {"Insert", {S("X"), S("ABC"), I(2)}, kFails},
                            {"Insert", {Var(S("X")), S("ABC"), I(2)}, kFails},
                            {"Delete", {S("ABC"), I(1), I(1)}, kFails},
                            {"Delete", {Var(S("ABC")), I(1)}, kFails},
                        });
}

// A host reporting Unicode mode. Once it is set on the scriptor, Length and DelLastChar treat a
// 0x01 byte and the two bytes after it as one character.
class UnicodeHost : public NullScriptHost {
 public:
  bool UnicodeMode() const override { return true; }
};

// "\x01\x16\x04z" is a triple plus 'z', so Length gives 2. Six 0x01 bytes make two triples, and
// "a\x01\x16" is 'a' plus a triple cut short. DelLastChar removes a whole triple: "z\x01\x16\x04"
// becomes "z".
TEST(ScriptBuiltinsString, UnicodeModeCountsThreeByteCharacters) {
  BuiltinHarness harness;
  UnicodeHost host;
  harness.scriptor().SetHost(&host);
  runCallTable(harness,
               {
                   {"Length", {S("\x01\x16\x04z")}, num(2)},
                   {"Length", {S("ab")}, num(2)},
                   // A 0x01 inside a triple is a low or high byte, not the start of another character.
                   {"Length", {S("\x01\x01\x01\x01\x01\x01")}, num(2)},
                   // A cut-short triple at the end still counts as one character.
                   {"Length", {S("a\x01\x16")}, num(2)},
                   {"DelLastChar", {S("z\x01\x16\x04")}, str("z")},
                   {"DelLastChar", {S("\x01\x16\x04z")}, str("\x01\x16\x04")},
                   {"DelLastChar", {S("\x01\x01\x01")}, str("")},
                   {"DelLastChar", {S("")}, str("")},
               });
}

}  // namespace
}  // namespace lu::testing

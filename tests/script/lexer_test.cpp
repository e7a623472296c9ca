// Tokenising: keywords against names, comments, quotes, ranges and dotted names.
#include "script/lexer.h"

#include <gtest/gtest.h>

namespace lu {
namespace {

// Tokens of a compiled text as "code:text" joined by spaces.
std::string listTokens(const std::string& compiled) {
  std::string out;
  for (const Token& token : splitCompiled(compiled)) {
    if (!out.empty()) out += ' ';
    out += std::to_string(token.code) + ":" + token.text;
  }
  return out;
}

struct LexCase {
  const char* source;
  const char* tokens;
};

TEST(ScriptLexer, TokenisesByTheVocabulary) {
  const LexCase cases[] = {
      {"x := 1", "1:X 30::= 2:1"},
      {"X:=1", "1:X 30::= 2:1"},
      {"A<>B", "1:A 12:<> 1:B"},
      {"a >= b <= c", "1:A 15:>= 1:B 16:<= 1:C"},
      {"ORDER ANDY OR AND", "1:ORDER 1:ANDY 6:OR 7:AND"},
      {"begin End", "31:BEGIN 32:END"},
      {"DURA.MENU.X", "1:DURA.MENU.X"},
      {"3..5", "2:3 1:..5"},
      {"3 .. 5", "2:3 55:.. 2:5"},
      {"3.. 5", "2:3 55:.. 2:5"},
      {"2.5 2.", "2:2.5 2:2."},
      {"'Ab c' \"Key\"", "2:'Ab c' 2:\"Key\""},
      {"'it//{x}'", "2:'it//{x}'"},
      {"a // comment\nb", "1:A 1:B"},
      {"a { comment\nb", "1:A 1:B"},
      {"a { c } b", "1:A 1:B"},
      {"a } b", "1:A 1:B"},
      {"!x #65 $FF", "1:!X 1:#65 1:$FF"},
      {"'open", "2:'open"},
      {"\xE0\xE1 := \xC0", "1:\xE0\xE1 30::= 1:\xC0"},
      {"f(a, b[1]); ", "1:F 22:( 1:A 10:, 1:B 24:[ 2:1 25:] 23:) 26:;"},
      {"x SHL 2 SHR 1 ^ 2", "1:X 47:SHL 2:2 48:SHR 2:1 21:^ 2:2"},
      {"", ""},
  };
  for (const LexCase& c : cases) {
    EXPECT_EQ(listTokens(compileScript(c.source)), c.tokens) << "source: " << c.source;
  }
}

TEST(ScriptLexer, NormaliseKeepsStringsAndLineBreaks) {
  EXPECT_EQ(normaliseScript("a 'b{c}' { x\ny"), "A 'b{c}' \nY");
  EXPECT_EQ(normaliseScript("\xE0x"), "\xE0X");  // Cyrillic letters keep their case
  EXPECT_EQ(normaliseScript("\"q\" // r"), "\"q\" ");
}

TEST(ScriptLexer, CompiledTextFormat) {
  EXPECT_EQ(TokenText(tkName, "X"), std::string("\x7F"
                                                "AX"));
  EXPECT_EQ(TokenText(tkBegin, "BEGIN"), std::string("\x7F_BEGIN"));
  // Reading stops where no token starts; the offset stays there.
  size_t offset = 0;
  const std::string damaged = "garbage";
  EXPECT_EQ(nextCompiledToken(damaged, offset).code, tkEnd);
  EXPECT_EQ(offset, 0u);
  // A code outside the vocabulary reads as a name instead of indexing past the table.
  offset = 0;
  const Token odd = nextCompiledToken(std::string("\x7F\xF0zz"), offset);
  EXPECT_EQ(odd.code, tkName);
  EXPECT_EQ(odd.text, "zz");
  EXPECT_EQ(splitCompiled(std::string("\x7F")).size(), 0u);
}

TEST(ScriptLexer, ExcerptsSpacedAndPlain) {
  const std::string compiled = compileScript("a [ 1 ]");
  EXPECT_EQ(excerptOfCompiled(compiled, false), "A[1]");
  EXPECT_EQ(excerptOfCompiled(compiled, true), "A [ 1 ]  ");
}

}  // namespace
}  // namespace lu

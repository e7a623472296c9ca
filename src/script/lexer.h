// The script lexer: turns a source text into the compiled text the interpreter reads (comments removed,
// letters upper-cased, every token written as 0x7F, code + 64, token text), and reads tokens back from it.
// Used by TScriptor and by tools that show compiled scripts.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lu {

// ORDER TokenCode: must match kTokenTexts.
enum TokenCode : uint8_t {
  tkEnd = 0,
  tkName,
  tkConst,
  tkTrue,
  tkFalse,
  tkEqual,
  tkOr,
  tkAnd,
  tkNot,
  tkXor,
  tkComma,
  tkColon,
  tkNotEqual,
  tkGreater,
  tkLess,
  tkGreaterEqual,
  tkLessEqual,
  tkPlus,
  tkMinus,
  tkStar,
  tkSlash,
  tkCaret,
  tkOpenParen,
  tkCloseParen,
  tkOpenBracket,
  tkCloseBracket,
  tkSemicolon,
  tkLineComment,
  tkOpenBrace,
  tkCloseBrace,
  tkAssign,
  tkBegin,
  tkEndKw,
  tkIf,
  tkThen,
  tkElse,
  tkFor,
  tkTo,
  tkDownto,
  tkDo,
  tkWhile,
  tkRepeat,
  tkUntil,
  tkBreak,
  tkContinue,
  tkExit,
  tkGoto,
  tkShl,
  tkShr,
  tkProcedure,
  tkFunction,
  tkUses,
  tkInclude,
  tkCase,
  tkOf,
  tkRange,
  tkCodeCount
};

// The vocabulary by code; codes 0 to 2 have no fixed text.
extern const std::array<const char*, tkCodeCount> kTokenTexts;

// The byte that starts every token of a compiled text.
constexpr char kTokenMark = '\x7F';

// A set of token codes (all codes are below 64).
using TokenSet = uint64_t;
constexpr TokenSet tokenSet(std::initializer_list<int> codes) {
  TokenSet set = 0;
  for (int code : codes) set |= TokenSet{1} << code;
  return set;
}
constexpr bool inTokenSet(TokenSet set, int code) {
  return code >= 0 && code < 64 && ((set >> code) & 1u) != 0;
}

bool isQuoteChar(unsigned char c);
bool isScriptSpace(unsigned char c);

// Comments removed and "a"-"z" upper-cased outside strings.
std::string normaliseScript(std::string_view source);
// A normalised text as tokens.
std::string tokeniseScript(std::string_view normalised);
// normaliseScript then tokeniseScript.
std::string compileScript(std::string_view source);

// The encoded token: 0x7F, code + 64, text.
std::string TokenText(int code, std::string_view text);
void appendTokenText(std::string& out, int code, std::string_view text);

struct Token {
  Token() = default;
  Token(uint8_t tokenCode, std::string tokenText) : code(tokenCode), text(std::move(tokenText)) {}
  // A copy is a new token: what was derived from the original refers to the original's neighbours.
  Token(const Token& other) : code(other.code), text(other.text) {}
  Token& operator=(const Token& other) {
    code = other.code;
    text = other.text;
    derived.reset();
    return *this;
  }
  Token(Token&&) noexcept = default;
  Token& operator=(Token&&) noexcept = default;

  uint8_t code = tkEnd;
  std::string text;
  // What the interpreter derived from the text starting here (parsed expressions, lookups), built on first
  // use and owned by the token so that it lives exactly as long as the compiled text; never part of the text.
  mutable std::shared_ptr<void> derived;
};

// Reads the token at a 0-based byte offset and moves past it; code 0 and an empty text at the end of the text
// or when the byte there is not 0x7F (the offset then stays).
Token nextCompiledToken(std::string_view compiled, size_t& offset);
// Every token of a compiled text, up to the first position where no token starts.
std::vector<Token> splitCompiled(std::string_view compiled);
// Token texts joined, each followed by a space when `spaced` (the end token included, so a spaced excerpt
// ends with one extra space).
std::string excerptOf(const Token* begin, const Token* end, bool spaced);
std::string excerptOfCompiled(std::string_view compiled, bool spaced);

}  // namespace lu

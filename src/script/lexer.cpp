// The script lexer: normalising (comments out, ASCII letters upper-cased outside strings), tokenising by the
// keyword table with longest match, and reading tokens back from compiled texts.
#include "script/lexer.h"

#include "script/variables.h"

namespace lu {

// ORDER TokenCode
const std::array<const char*, tkCodeCount> kTokenTexts = {
    "",         "",       "",        "TRUE",  "FALSE",    "=",    "OR",   "AND", "NOT",    "XOR",
    ",",        ":",      "<>",      ">",     "<",        ">=",   "<=",   "+",   "-",      "*",
    "/",        "^",      "(",       ")",     "[",        "]",    ";",    "//",  "{",      "}",
    ":=",       "BEGIN",  "END",     "IF",    "THEN",     "ELSE", "FOR",  "TO",  "DOWNTO", "DO",
    "WHILE",    "REPEAT", "UNTIL",   "BREAK", "CONTINUE", "EXIT", "GOTO", "SHL", "SHR",    "PROCEDURE",
    "FUNCTION", "USES",   "INCLUDE", "CASE",  "OF",       ".."};
// There is one text per token code, in code order; the assertion ties the table's size to the last
// code.
static_assert(kTokenTexts.size() == 56 && tkRange == 55, "the token table and TokenCode must stay in step");

bool isQuoteChar(unsigned char c) { return c == '\'' || c == '"'; }
bool isScriptSpace(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

namespace {

bool allIdentifierChars(std::string_view text) {
  for (char c : text)
    if (!isIdentifierChar(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string_view trimSpace(std::string_view text) {
  while (!text.empty() && isScriptSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && isScriptSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The longest keyword at `pos` (lowest code among equals), or tkEnd.
int matchKeyword(std::string_view text, size_t pos, size_t& length) {
  int best = tkEnd;
  length = 0;
  const std::string_view rest = text.substr(pos);
  for (int code = tkTrue; code < tkCodeCount; ++code) {
    const std::string_view keyword = kTokenTexts[static_cast<size_t>(code)];
    if (keyword.size() <= length || rest.substr(0, keyword.size()) != keyword) continue;
    if (allIdentifierChars(keyword) && rest.size() > keyword.size() &&
        isIdentifierChar(static_cast<unsigned char>(rest[keyword.size()])))
      continue;  // ORDER is a name, not OR followed by DER
    best = code;
    length = keyword.size();
  }
  return best;
}

}  // namespace

// Drops "{...}" comments, whose "}" is not copied, and "//" comments up to the line end. Line
// breaks are kept. Letters are upper-cased outside quotes, so "x := 'ab'" becomes "X := 'ab'".
// Either quote character toggles the string state.
std::string normaliseScript(std::string_view source) {
  std::string out;
  out.reserve(source.size());
  bool inString = false, inComment = false;
  for (size_t i = 0; i < source.size(); ++i) {
    const auto c = static_cast<unsigned char>(source[i]);
    if (!inComment && isQuoteChar(c)) inString = !inString;
    if (!inString) {
      if (c == '}') {
        inComment = false;
        continue;
      }
      // A line end closes either kind of comment, so an unclosed "{" hides only the rest of its
      // line.
      if (c == '\r' || c == '\n') {
        inComment = false;
      } else if (c == '{' || (c == '/' && i + 1 < source.size() && source[i + 1] == '/')) {
        inComment = true;
      }
    }
    if (inComment) continue;
    out += (!inString && c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
  }
  return out;
}

// Writes each token as a mark, a code byte and its text. Keywords are tried first; then a quoted
// string runs to the next quote of either kind; otherwise the token is a run of identifier
// characters, whose first character is taken whatever it is.
std::string tokeniseScript(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  size_t pos = 0;
  while (true) {
    while (pos < text.size() && isScriptSpace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos >= text.size()) break;
    size_t length = 0;
    const int keyword = matchKeyword(text, pos, length);
    if (keyword != tkEnd) {
      appendTokenText(out, keyword, text.substr(pos, length));
      pos += length;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[pos]);
    if (isQuoteChar(c)) {
      size_t end = pos + 1;
      while (end < text.size() && !isQuoteChar(static_cast<unsigned char>(text[end]))) ++end;
      if (end < text.size()) ++end;  // the closing quote
      appendTokenText(out, tkConst, trimSpace(text.substr(pos, end - pos)));
      pos = end;
      continue;
    }
    size_t end = pos + 1;
    while (end < text.size() && isIdentifierChar(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view token = text.substr(pos, end - pos);
    const bool startsWithDigit = c >= '0' && c <= '9';
    // A number stops before "..", so "1..5" reads as a constant, the range keyword, and another
    // constant.
    if (startsWithDigit) {
      const size_t range = token.find("..");
      if (range != std::string_view::npos) {
        token = token.substr(0, range);
        end = pos + range;
      }
    }
    appendTokenText(out, startsWithDigit ? tkConst : tkName, trimSpace(token));
    pos = end;
  }
  return out;
}

std::string compileScript(std::string_view source) { return tokeniseScript(normaliseScript(source)); }

void appendTokenText(std::string& out, int code, std::string_view text) {
  out += kTokenMark;
  // The code is shifted by 64 when written, and nextCompiledToken subtracts 64 again.
  out += static_cast<char>(code + 64);
  out.append(text);
}

std::string TokenText(int code, std::string_view text) {
  std::string out;
  appendTokenText(out, code, text);
  return out;
}

Token nextCompiledToken(std::string_view compiled, size_t& offset) {
  Token token;
  // At the end of the text, or without a mark, a default Token comes back; splitCompiled treats
  // its code as the end.
  if (offset + 1 >= compiled.size() || compiled[offset] != kTokenMark) return token;
  const int code = static_cast<unsigned char>(compiled[offset + 1]) - 64;
  size_t end = offset + 2;
  while (end < compiled.size() && compiled[end] != kTokenMark) ++end;
  // A code outside the vocabulary cannot come from the lexer; it reads as a name so that it is reported.
  token.code = static_cast<uint8_t>(code > tkEnd && code < tkCodeCount ? code : tkName);
  token.text.assign(compiled.substr(offset + 2, end - offset - 2));
  offset = end;
  return token;
}

std::vector<Token> splitCompiled(std::string_view compiled) {
  std::vector<Token> tokens;
  size_t offset = 0;
  while (true) {
    Token token = nextCompiledToken(compiled, offset);
    if (token.code == tkEnd) break;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::string excerptOf(const Token* begin, const Token* end, bool spaced) {
  std::string out;
  for (const Token* t = begin; t != end; ++t) {
    out += t->text;
    if (spaced) out += ' ';
  }
  // A trailing space stands for the end-of-text token, so a spaced excerpt always ends in a space.
  if (spaced) out += ' ';  // the end-of-text token
  return out;
}

std::string excerptOfCompiled(std::string_view compiled, bool spaced) {
  const std::vector<Token> tokens = splitCompiled(compiled);
  return excerptOf(tokens.data(), tokens.data() + tokens.size(), spaced);
}

}  // namespace lu

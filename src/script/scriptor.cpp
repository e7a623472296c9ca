// TScriptor's entry points (Prepare, Execute, Evaluate), the error state and log lines, the compiled-text
// cache and the text readers (statements, text up to a keyword, argument lists). The declaration pass of
// Prepare (PROCEDURE, FUNCTION, USES, INCLUDE) lives here too.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/game_path.h"
#include "script/scriptor_impl.h"

namespace lu {

namespace {

// When the cache holds this many texts, parse drops all of them before it adds the next one.
constexpr size_t kCacheLimit = 4096;
// includeFile refuses a USES or INCLUDE once the chain of included files is this deep. The
// prepared source itself is depth 0. The refusal is error 25 with ELOOP.
constexpr int kMaxIncludeDepth = 16;
// Included files larger than this are refused with error 25 and EFBIG.
constexpr std::streamoff kMaxIncludeSize = 16 * 1024 * 1024;

// The span points into the token vector of the compiled text. It stays valid only while some
// CompiledPtr to that text is alive, so callers keep the pointer in a local for as long as they
// read.
Span spanOf(const CompiledPtr& compiled) {
  const Token* base = compiled->tokens.data();
  return Span{base, base + compiled->tokens.size()};
}

// Re-encoding each token gives back exactly the compiled text of the span.
void appendSpan(std::string& out, Span span) {
  for (const Token* t = span.begin; t != span.end; ++t) appendTokenText(out, t->code, t->text);
}

// The token starting at a 1-based byte position of the compiled text (the first one at or after it).
const Token* tokenAtPosition(Span all, int position) {
  // Each token takes 2 bytes (0x7F and its code) plus its text. Take tokens "A" (3 bytes) and ":="
  // (4 bytes). Position 1 gives the first token. Position 2 starts with 0 + 1 < 2, so it moves on
  // to offset 3 and gives the second token. Positions below 1 count as 1, and a position past the
  // end gives all.end.
  const Token* pos = all.begin;
  size_t offset = 0;
  while (pos < all.end && offset + 1 < static_cast<size_t>(std::max(position, 1))) {
    offset += 2 + pos->text.size();
    ++pos;
  }
  return pos;
}

// This is the inverse of tokenAtPosition. For all.end it gives the text length plus 1.
int positionOfToken(Span all, const Token* pos) {
  size_t offset = 0;
  for (const Token* t = all.begin; t < pos; ++t) offset += 2 + t->text.size();
  return static_cast<int>(offset) + 1;
}

}  // namespace

// host_ starts at the null host, so Host() always has a host to return.
TScriptor::TScriptor() : impl_(std::make_unique<Impl>(*this)) { host_ = &impl_->nullHost; }

TScriptor::~TScriptor() = default;

// A null host selects the built-in host with no elements again.
void TScriptor::SetHost(ScriptHost* host) { host_ = host ? host : &impl_->nullHost; }

// --- compiled texts ---------------------------------------------------------------------------------------

CompiledPtr TScriptor::Impl::parse(std::string_view compiled) {
  // The key is the whole compiled text, so equal texts share one entry and one set of tokens.
  const auto it = cache.find(std::string(compiled));
  if (it != cache.end()) return it->second;
  // Running code holds its own references, so dropping the whole cache is always safe.
  if (cache.size() >= kCacheLimit) cache.clear();
  // The tokens stop at the first position where no token starts, but the entry keeps the whole
  // text as its key.
  auto entry = std::make_shared<CompiledText>();
  entry->text.assign(compiled);
  entry->tokens = splitCompiled(compiled);
  cache.emplace(entry->text, entry);
  return entry;
}

// --- errors -----------------------------------------------------------------------------------------------

void TScriptor::Impl::resetErrors() {
  // The control-flow state (pending BREAK/EXIT/GOTO, its label and the depth counters) is cleared
  // too, so a new run never inherits a jump from an earlier one.
  s.errorCode_ = 0;
  s.errorMessage_.clear();
  s.errorExcerpt_.clear();
  blockDepth = -1;
  pending = tkEnd;
  gotoLabel.clear();
  callDepth = 0;
  nesting = 0;
}

std::string TScriptor::Impl::describeContext() const {
  return s.host_->DescribeElement(s.host_->CurrentElement());
}

void TScriptor::Impl::raise(std::string_view message, Span text, int code) {
  // Only the first error of a run is recorded and logged; later calls change nothing.
  if (s.errorCode_ != 0) return;
  s.errorCode_ = code;
  s.errorMessage_.assign(message);
  s.errorExcerpt_ = excerptOf(text.begin, text.end, true);
  s.host_->WriteErrorLine(s.errorMessage_ + " (" + s.errorExcerpt_ + " in " + describeContext() + ") " +
                          s.host_->EventName());
}

void TScriptor::Impl::writeWarning(std::string_view prefix, std::string_view name) {
  std::string line(prefix);
  line.append(name);
  line += " (in " + describeContext() + " " + s.host_->EventName();
  s.host_->WriteErrorLine(line);
}

void TScriptor::RaiseError(std::string_view message, std::string_view compiledText, int code) {
  // The text goes through the cache so that the excerpt can be built from its tokens.
  const CompiledPtr text = impl_->parse(compiledText);
  impl_->raise(message, spanOf(text), code);
}

// --- readers ----------------------------------------------------------------------------------------------

// statement -> tokens up to a terminator at nesting level 0
Span TScriptor::Impl::readStatement(Span text, const Token*& pos, TokenSet terminators) {
  // BEGIN and CASE open a block, and END closes either. A terminator ends the statement only when
  // both counts are 0. It is consumed but left out of the span. In "BEGIN A:=1; B:=2 END; C:=3"
  // with ";" the statement is BEGIN…END, and pos stops at C.
  int blocks = 0, repeats = 0;
  while (pos < text.end && pos->code == tkSemicolon) ++pos;  // a ";" before anything is collected is skipped
  // The statement starts empty at pos, so reading at the end of the text gives an empty span.
  Span statement{pos, pos};
  while (pos < text.end) {
    const int code = pos->code;
    if (inTokenSet(terminators, code) && blocks == 0 && repeats == 0) {
      ++pos;
      break;
    }
    if (code == tkBegin || code == tkCase) ++blocks;
    if (code == tkEndKw) --blocks;
    if (code == tkRepeat) ++repeats;
    if (code == tkUntil) --repeats;
    ++pos;
    statement.end = pos;
  }
  // These checks run only after the statement ended, and just the first failing one is recorded.
  if (blocks > 0) raise("END expected", statement, 10);
  if (blocks < 0) raise("Too many END", statement, 11);
  if (repeats > 0) raise("UNTIL expected", statement, 16);
  if (repeats < 0) raise("Too many UNTIL", statement, 17);
  return statement;
}

int TScriptor::Impl::readUntil(Span text, const Token*& pos, TokenSet terminators, Span& out) {
  // Unlike readStatement, no nesting is counted. The terminator is consumed but not put in `out`.
  // At the end of the text the result is tkEnd and `out` covers the rest.
  out = Span{pos, pos};
  while (pos < text.end) {
    if (inTokenSet(terminators, pos->code)) {
      out.end = pos;
      return (pos++)->code;
    }
    ++pos;
  }
  out.end = pos;
  return tkEnd;
}

bool TScriptor::Impl::readArgs(Span text, const Token*& pos, std::vector<Span>& args) {
  args.clear();
  // Without "(" at pos there are no arguments, pos stays put, and the call succeeds.
  if (pos >= text.end || pos->code != tkOpenParen) return true;
  const Token* start = ++pos;
  int depth = 1;
  while (pos < text.end) {
    if (pos->code == tkOpenParen) ++depth;
    if (pos->code == tkCloseParen && --depth == 0) break;
    ++pos;
  }
  const Span inside{start, pos};
  // An unmatched "(" leaves pos at the end of the text and reports error 1.
  if (depth != 0) {
    raise("Invalid function params: " + excerptOf(inside.begin, inside.end, true), inside, 1);
    return false;
  }
  ++pos;                            // the ")"
  if (inside.empty()) return true;  // F() has no arguments
  // Commas split arguments only at nesting 0 inside the outer parentheses. F(A, G(B, C)) gives "A"
  // and "G(B, C)". A trailing comma gives an empty last argument.
  int nested = 0;
  const Token* argStart = inside.begin;
  for (const Token* t = inside.begin; t != inside.end; ++t) {
    if (t->code == tkOpenParen) ++nested;
    if (t->code == tkCloseParen) --nested;
    if (t->code == tkComma && nested == 0) {
      args.push_back(Span{argStart, t});
      argStart = t + 1;
    }
  }
  args.push_back(Span{argStart, inside.end});
  return true;
}

std::string TScriptor::ReadStatement(std::string_view text, int& position, TokenSet terminators) {
  const CompiledPtr compiled = impl_->parse(text);
  const Span all = spanOf(compiled);
  // Positions are 1-based byte offsets of the compiled text; find the token that starts there.
  const Token* pos = tokenAtPosition(all, position);
  const Span statement = impl_->readStatement(all, pos, terminators);
  position = positionOfToken(all, pos);
  std::string out;
  appendSpan(out, statement);
  return out;
}

int TScriptor::ReadUntil(std::string_view text, int& position, TokenSet terminators, std::string& out) {
  const CompiledPtr compiled = impl_->parse(text);
  const Span all = spanOf(compiled);
  const Token* pos = tokenAtPosition(all, position);
  Span found;
  const int code = impl_->readUntil(all, pos, terminators, found);
  position = positionOfToken(all, pos);
  out.clear();
  appendSpan(out, found);
  return code;
}

std::string TScriptor::ReadArgs(std::string_view text, int& position) {
  const CompiledPtr compiled = impl_->parse(text);
  const Span all = spanOf(compiled);
  const Token* pos = tokenAtPosition(all, position);
  std::vector<Span> args;
  std::string out;
  // On failure the position is not moved and the result is empty.
  if (!impl_->readArgs(all, pos, args)) return out;
  position = positionOfToken(all, pos);
  for (size_t i = 0; i < args.size(); ++i) {
    // The arguments are joined with CR LF, one per line.
    if (i > 0) out += "\r\n";
    appendSpan(out, args[i]);
  }
  return out;
}

// --- entry points -----------------------------------------------------------------------------------------

bool TScriptor::Evaluate(std::string_view compiledExpression, VarRecord& result) {
  // The local CompiledPtr keeps the tokens alive even if the cache is cleared during the
  // evaluation.
  const CompiledPtr text = impl_->parse(compiledExpression);
  return impl_->evaluate(spanOf(text), result);
}

void TScriptor::ExecBlock(std::string_view compiledStatements) {
  const CompiledPtr text = impl_->parse(compiledStatements);
  impl_->execBlock(spanOf(text));
}

std::string TScriptor::Prepare(std::string_view source) {
  impl_->resetErrors();
  procedures_.clear();
  impl_->procBodies.clear();
  // A fresh version number makes name checks cached against the old procedure table look again.
  impl_->procVersion = nextNameSetVersion();
  std::string compiled;
  // A text holding the token mark is taken as already compiled. Otherwise the last source and its
  // compiled text are kept, so preparing the same source again skips compiling.
  if (source.find(kTokenMark) != std::string_view::npos) {
    compiled.assign(source);
  } else {
    if (source != lastSource_ || lastCompiled_.empty()) {
      lastSource_.assign(source);
      lastCompiled_ = Compile(source);
    }
    compiled = lastCompiled_;
  }
  const CompiledPtr program = impl_->parse(compiled);
  std::string declarations, statements;
  // Declarations and other statements are collected apart. Putting the declarations first lets
  // Execute register them from the front.
  impl_->declarationPass(spanOf(program), declarations, &statements, 0);
  return declarations + statements;
}

std::shared_ptr<const PreparedProgram> TScriptor::PrepareProgram(std::string_view source) {
  std::string text = Prepare(source);
  // Prepare reset the error state first, so a nonzero code here came from this preparation.
  if (errorCode_ != 0) return nullptr;
  // The program gets its own CompiledText outside the cache, so later cache clearing cannot affect
  // it and running it needs no lookup.
  auto compiled = std::make_shared<CompiledText>();
  compiled->tokens = splitCompiled(text);
  compiled->text = text;
  return std::make_shared<const PreparedProgram>(PreparedProgram{std::move(text), std::move(compiled)});
}

bool TScriptor::Execute(std::string_view program) { return impl_->executeCompiled(impl_->parse(program)); }

bool TScriptor::Execute(const PreparedProgram& program) {
  // A program without tokens falls back to running its text through the cache.
  if (!program.compiled) return Execute(program.text);
  return impl_->executeCompiled(program.compiled);
}

bool TScriptor::Impl::executeCompiled(const CompiledPtr& text) {
  resetErrors();
  s.procedures_.clear();
  procBodies.clear();
  procVersion = nextNameSetVersion();
  const Span all = spanOf(text);
  // Declarations kept at the front of a prepared program.
  const Token* pos = all.begin;
  // Leading PROCEDURE/FUNCTION statements are read as header and body pairs and registered without
  // writing declarations. The first other statement ends the loop.
  while (!failed()) {
    const Token* start = pos;
    while (start < all.end && start->code == tkSemicolon) ++start;
    // When the loop stops here, pos is still before any skipped ";", so execBlock gets them.
    if (start >= all.end || (start->code != tkProcedure && start->code != tkFunction)) break;
    pos = start;
    const Span header = readStatement(all, pos, tokenSet({tkSemicolon}));
    const Span body = readStatement(all, pos, tokenSet({tkSemicolon}));
    if (!registerDeclaration(header, body, nullptr)) break;
  }
  if (!failed()) execBlock(Span{pos, all.end});
  return s.errorCode_ == 0;
}

// --- declarations -----------------------------------------------------------------------------------------

int TScriptor::Impl::findProcedure(std::string_view name) const {
  for (size_t i = 0; i < s.procedures_.size(); ++i)
    if (s.procedures_[i].name == name) return static_cast<int>(i);
  return -1;
}

// PROCEDURE|FUNCTION name ( [param {, param}] ) ; body
bool TScriptor::Impl::registerDeclaration(Span header, Span body, std::string* declarations) {
  // header.begin is the PROCEDURE or FUNCTION token, so p starts on the name.
  const Token* p = header.begin + 1;
  if (p >= header.end || p->code != tkName) {
    raise("Invalid procedure name", header, 4);
    return false;
  }
  ProcRecord record;
  record.name = p->text;
  record.isFunction = header.begin->code == tkFunction;
  if (findProcedure(record.name) >= 0) {
    raise("Duplicate procedure name", header, 24);
    return false;
  }
  ++p;
  if (p >= header.end || p->code != tkOpenParen) {
    raise(std::string("(") + " expected", header, 2);
    return false;
  }
  ++p;
  bool expectName = true;
  while (true) {
    if (p >= header.end) {
      raise("Invalid function call", header, 7);
      return false;
    }
    // ")" is accepted right after "(" or after a name. "(A, B)" passes, while "(A,)" and "(,A)"
    // report error 7.
    if (p->code == tkCloseParen && (record.params.empty() || !expectName)) break;
    if (expectName && p->code == tkName) {
      record.params.push_back(p->text);
      expectName = false;
    } else if (!expectName && p->code == tkComma) {
      expectName = true;
    } else {
      raise("Invalid function call", header, 7);
      return false;
    }
    ++p;
  }
  record.body.clear();
  appendSpan(record.body, body);
  // The declaration is rebuilt from the record as header ";" body ";". This is the shape
  // executeCompiled reads back from the front of the program.
  if (declarations) {
    appendTokenText(*declarations, header.begin->code, header.begin->text);
    appendTokenText(*declarations, tkName, record.name);
    appendTokenText(*declarations, tkOpenParen, "(");
    for (size_t i = 0; i < record.params.size(); ++i) {
      if (i > 0) appendTokenText(*declarations, tkComma, ",");
      appendTokenText(*declarations, tkName, record.params[i]);
    }
    appendTokenText(*declarations, tkCloseParen, ")");
    appendTokenText(*declarations, tkSemicolon, ";");
    *declarations += record.body;
    appendTokenText(*declarations, tkSemicolon, ";");
  }
  std::vector<bool> plainParams;
  for (const std::string& param : record.params)
    plainParams.push_back(isValidVariableName(param) && findByte(param, '.') == std::string_view::npos);
  // procBodies receives an entry each time procedures_ does, so indexes match between the two.
  procBodies.push_back(
      std::make_shared<const ProcEntry>(ProcEntry{parse(record.body), record, std::move(plainParams)}));
  s.procedures_.push_back(std::move(record));
  procVersion = nextNameSetVersion();
  return true;
}

void TScriptor::Impl::declarationPass(Span program, std::string& declarations, std::string* statements,
                                      int includeDepth) {
  // readStatement skips leading ";", so an empty statement means the end of the text.
  const Token* pos = program.begin;
  while (!failed()) {
    const Span statement = readStatement(program, pos, tokenSet({tkSemicolon}));
    if (failed() || statement.empty()) break;
    const int head = statement.begin->code;
    if (head == tkProcedure || head == tkFunction) {
      // The statement after a header is its body.
      const Span body = readStatement(program, pos, tokenSet({tkSemicolon}));
      if (failed() || !registerDeclaration(statement, body, &declarations)) break;
    } else if (head == tkUses || head == tkInclude) {
      includeFile(statement, declarations, statements, includeDepth);
    } else if (statements) {
      appendSpan(*statements, statement);
      appendTokenText(*statements, tkSemicolon, ";");
    }
  }
}

// USES|INCLUDE file-name-expression
void TScriptor::Impl::includeFile(Span statement, std::string& declarations, std::string* statements,
                                  int includeDepth) {
  // Compiling upper-cases letters, so the keyword compares equal to "INCLUDE" below.
  const std::string keyword = statement.begin->text;
  const Span expression{statement.begin + 1, statement.end};
  const std::string expressionText = excerptOf(expression.begin, expression.end, false);
  VarRecord name;
  // The file name is evaluated at preparation time with the normal evaluator and must be a string.
  if (!evaluate(expression, name) || !name.value.isString()) {
    raise("Invalid filename \"" + expressionText + "\" in " + keyword + " statement", statement, 1);
    return;
  }
  if (includeDepth >= kMaxIncludeDepth) {
    // Files that include each other would otherwise never end.
    raise("Can't open file \"" + expressionText + "\", error code " + std::to_string(ELOOP), statement, 25);
    return;
  }
  const auto path = resolveGamePath(name.value.stringValue());
  std::ifstream file;
  if (path) file.open(*path, std::ios::binary);
  if (!path || !file) {
    // The code reported is errno after a failed open if nonzero, else EACCES. It is ENOENT when
    // the name did not resolve to a path.
    const int error = path ? (errno != 0 ? errno : EACCES) : ENOENT;
    raise("Can't open file \"" + expressionText + "\", error code " + std::to_string(error), statement, 25);
    return;
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  // tellg returns -1 when it fails, which the size < 0 test catches.
  if (size < 0 || size > kMaxIncludeSize) {
    raise("Can't open file \"" + expressionText + "\", error code " + std::to_string(EFBIG), statement, 25);
    return;
  }
  std::string source(static_cast<size_t>(size), '\0');
  file.read(source.data(), size);
  // The file is always compiled as source before its declaration pass.
  const CompiledPtr included = parse(compileScript(source));
  // INCLUDE passes the statement list down, so the included statements join the program in place.
  // USES passes none.
  declarationPass(spanOf(included), declarations, keyword == "INCLUDE" ? statements : nullptr,
                  includeDepth + 1);
}

}  // namespace lu

// Where names live: the interpreter's variable list first, then the host walk from the current element
// (leading dots go to parents, dotted parts name elements). Arrays are plain variables named A[1,2]; a single
// index on a string variable picks one character.
#include "script/scriptor_impl.h"

namespace lu {

namespace {

// Trims the same way as the function table's registration: any byte at or below the space
// character.
std::string_view trimmedName(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// --- variable access --------------------------------------------------------------------------------------

bool TScriptor::GetScriptVar(std::string_view name, VarRecord& out) {
  // Local variables shadow host names. On a miss the record takes the name, and HostGet answers
  // false only when the dotted walk fails; an unknown last part still yields 0 with a warning.
  if (const VarRecord* local = variables_.FindLocal(name)) {
    out = *local;
    return true;
  }
  out.name.assign(name);
  return HostGet(name, out.value);
}

// Order of stores: an existing local, then the host, then a new local through AddVar with its "Add
// var" warning.
bool TScriptor::SetScriptVar(const VarRecord& record) {
  if (VarRecord* local = variables_.FindLocal(record.name)) {
    local->value = record.value;
    return true;
  }
  if (HostSet(record.name, record.value)) return true;
  return AddVar(record);
}

bool TScriptor::AddVar(const VarRecord& record) {
  return variables_.AddVar(record,
                           [this](const std::string& name) { impl_->writeWarning("Add var ", name); });
}

// Names from outside are normalised like registered names before the lookup: trimmed, then
// upper-cased.
bool TScriptor::GetVarByName(std::string_view name, VarRecord& out) {
  return GetScriptVar(upperAscii(trimmedName(name)), out);
}

bool TScriptor::SetExistingByName(std::string_view name, const ScriptValue& value) {
  return variables_.SetExisting(upperAscii(trimmedName(name)), value);
}

// Walks the dotted part of a name from the current element; on success `element` is where the last part is
// looked up and `last` is that part.
static bool walkDottedName(TScriptor& scriptor, std::string_view name, ElementHandle& element,
                           std::string_view& last) {
  ScriptHost& host = scriptor.Host();
  // The walk starts at the current element. For "..X.Y", each leading dot moves to the parent,
  // then "X" must resolve to an element reference, and "Y" is returned as the last part.
  element = host.CurrentElement();
  while (!name.empty() && name.front() == '.') {
    name.remove_prefix(1);
    // A leading dot with no element left fails the walk instead of asking the host for a parent of
    // 0.
    if (element == 0) return false;
    element = host.ParentOf(element);
  }
  size_t dot;
  while ((dot = findByte(name, '.')) != std::string_view::npos) {
    const std::string_view part = name.substr(0, dot);
    // An empty part, as in "A..B", fails the whole name.
    if (part.empty()) return false;
    name.remove_prefix(dot + 1);
    if (element == 0) return false;
    ScriptValue value;
    // A part is looked up on the host element first, then among local variables; it must hold an
    // element reference. "DURA" names the root only when neither knows the part.
    if (host.GetVar(element, part, value)) {
      if (!value.isElementRef()) return false;
      element = value.elementValue();
    } else if (const VarRecord* local = scriptor.Variables().FindLocal(part)) {
      if (!local->value.isElementRef()) return false;
      element = local->value.elementValue();
    } else if (part == "DURA") {
      element = host.Root();
    } else {
      return false;
    }
  }
  last = name;
  return true;
}

bool TScriptor::HostGet(std::string_view name, ScriptValue& out) {
  ElementHandle element = 0;
  std::string_view last;
  if (!walkDottedName(*this, name, element, last)) return false;
  // A walk that ends on no element still counts as a read: it gives 0 and a warning, so the caller
  // raises no "not found" error.
  if (element == 0) {
    out = ScriptValue::integer(0);
    impl_->writeWarning("Not var NIL ", name);
    return true;
  }
  if (host_->GetVar(element, last, out)) return true;
  out = ScriptValue::integer(0);
  impl_->writeWarning("Not var ", name);
  return true;
}

bool TScriptor::HostSet(std::string_view name, const ScriptValue& value) {
  ElementHandle element = 0;
  std::string_view last;
  if (!walkDottedName(*this, name, element, last)) return false;
  // False when the walk fails, ends on no element, or the host refuses the name; SetScriptVar then
  // creates a local.
  return element != 0 && host_->SetVar(element, last, value);
}

// --- indexes ----------------------------------------------------------------------------------------------

// index -> "[" expression {, expression} "]"
bool TScriptor::Impl::readIndex(Span text, const Token*& pos, std::string& out) {
  // Reads one bracketed list and leaves pos just past its "]". Each part is evaluated to an
  // integer and the results are joined by commas, so "[1+1, 3]" gives "2,3". "[]" gives an empty
  // string, which checkStringIndex reports.
  out.clear();
  if (pos >= text.end) {
    raise("Invalid string index", text, 1);
    return false;
  }
  if (pos->code != tkOpenBracket) {
    raise(std::string("[") + " expected", text, 22);
    return false;
  }
  const Token* start = ++pos;
  int depth = 1;
  // Depth counts nested brackets so that the "]" of an inner index such as A[B[1]] does not end
  // the list.
  while (pos < text.end) {
    if (pos->code == tkOpenBracket) ++depth;
    if (pos->code == tkCloseBracket && --depth == 0) break;
    ++pos;
  }
  if (depth != 0) {
    raise(std::string("]") + " expected", text, 21);
    return false;
  }
  const Span inside{start, pos};
  ++pos;
  if (inside.empty()) return true;
  int nested = 0;
  const Token* partStart = inside.begin;
  // The loop runs one step past the last token: reaching inside.end acts as a final comma. Commas
  // inside parentheses or brackets (nested > 0) do not split the list.
  for (const Token* t = inside.begin;; ++t) {
    if (t != inside.end) {
      if (t->code == tkOpenParen || t->code == tkOpenBracket) ++nested;
      if (t->code == tkCloseParen || t->code == tkCloseBracket) --nested;
      if (t->code != tkComma || nested != 0) continue;
    }
    const Span part{partStart, t};
    VarRecord value;
    // Indexes nest like parentheses (A[A[A[1]]]) and count against the same limit.
    if (nesting >= kMaxNesting) {
      raise("Too deep nesting", text, 1);
      return false;
    }
    ++nesting;
    const bool evaluated = evaluate(part, value);
    --nesting;
    if (!evaluated) {
      raise("Error in expression: " + excerptOf(part.begin, part.end, true), part, 1);
      return false;
    }
    int32_t index = 0;
    try {
      index = value.value.toInteger();
    } catch (const ScriptError&) {
      raise("Invalid index: " + excerptOf(part.begin, part.end, true), part, 5);
      return false;
    }
    // Only the first part starts at inside.begin, so a comma goes before every later part.
    if (partStart != inside.begin) out += ',';
    out += std::to_string(index);
    if (t == inside.end) break;
    partStart = t + 1;
  }
  return true;
}

// Accepts one 1-based position within the string: on "abc", "3" passes, while "4", "0" and "1,2"
// raise errors.
bool TScriptor::Impl::checkStringIndex(const std::string& index, size_t length, Span text) {
  if (index.empty()) {
    raise("Empty string index", text, 19);
    return false;
  }
  if (index.find(',') != std::string::npos) {
    raise("Invalid string index", text, 19);
    return false;
  }
  const long long position = std::stoll(index);  // readIndex wrote a decimal integer
  if (position < 1 || static_cast<unsigned long long>(position) > length) {
    raise("String index out of range: " + index, text, 19);
    return false;
  }
  return true;
}

void TScriptor::Impl::readVariable(const std::string& plainName, const std::string* firstList,
                                   const std::string* secondList, bool twoLists, VarRecord& result,
                                   Span text) {
  // With one list and a plain variable of that name, the list picks a character; otherwise it
  // selects the array element "X[i]". With two lists, the first selects the element and the second
  // picks a character in it.
  const std::string* arrayIndex = firstList;
  const std::string* stringIndex = secondList;
  if (firstList && !twoLists && s.variables_.Exists(plainName)) {
    stringIndex = firstList;
    arrayIndex = nullptr;
  }
  std::string name = plainName;
  if (arrayIndex) {
    // An element read with a plain variable of the same name, or a plain read with an array of
    // that name, is an error.
    if (s.variables_.Exists(plainName)) {
      raise("Variable with same name exist : " + plainName, text, 24);
      return;
    }
    name += "[" + *arrayIndex + "]";
  } else if (s.variables_.HasArray(plainName)) {
    raise("Array with same name exist : " + plainName, text, 24);
    return;
  }
  if (const VarRecord* local = s.variables_.FindLocal(name)) {
    result.value = local->value;
  } else if (!s.HostGet(name, result.value)) {
    raise("Variable not found: " + name, text, 3);
    return;
  }
  if (!stringIndex) return;
  if (!result.value.isString()) {
    raise("Invalid variable type: " + name, text, 5);
    return;
  }
  if (!checkStringIndex(*stringIndex, result.value.stringValue().size(), text)) return;
  const auto position = static_cast<size_t>(std::stoll(*stringIndex));
  // The 1-based position checked above becomes a 0-based offset here.
  result.value = ScriptValue::string(std::string(1, result.value.stringValue()[position - 1]));
}

void TScriptor::Impl::assignTarget(const std::string& plainName, const std::string* firstList,
                                   const std::string* secondList, const ScriptValue& value, Span text) {
  const std::string* arrayIndex = firstList;
  const std::string* stringIndex = secondList;
  // Follows readVariable's rules, except that a second list counts as present whenever it is
  // given. Array names must also pass isValidVariableName.
  const bool plainExists = firstList && s.variables_.Exists(plainName);
  if (firstList && !secondList && plainExists) {
    stringIndex = firstList;
    arrayIndex = nullptr;
  }
  std::string name = plainName;
  if (arrayIndex) {
    if (plainExists) {
      raise("Variable with same name exist : " + plainName, text, 24);
      return;
    }
    name.reserve(name.size() + arrayIndex->size() + 2);
    name += '[';
    name += *arrayIndex;
    name += ']';
  } else if (s.variables_.HasArray(plainName)) {
    raise("Array with same name exist : " + plainName, text, 24);
    return;
  }
  if (!isValidVariableName(name)) {
    raise("Invalid variable name: " + name, text, 4);
    return;
  }
  if (!stringIndex) {
    if (VarRecord* local = s.variables_.FindLocal(name)) {
      local->value = value;  // the common case, without building a record
    } else if (!s.HostSet(name, value)) {
      // SetScriptVar's order (local, host, new variable) with the local lookup already done.
      s.AddVar(VarRecord{std::move(name), value});
    }
    return;
  }
  // A character store reads the whole string, replaces one character and writes the string back
  // through SetScriptVar. The new character comes from a one-character string or from an integer
  // in the range 0..255.
  VarRecord target;
  if (!s.GetVarByName(name, target)) {
    raise("Variable not found :" + name, text, 3);
    return;
  }
  if (!target.value.isString()) {
    raise("Invalid variable type: " + name, text, 5);
    return;
  }
  if (!checkStringIndex(*stringIndex, target.value.stringValue().size(), text)) return;
  const auto position = static_cast<size_t>(std::stoll(*stringIndex));
  char replacement = 0;
  if (value.isString()) {
    if (value.stringValue().size() != 1) {
      raise("Character expected: '" + value.stringValue() + "'", text, 20);
      return;
    }
    replacement = value.stringValue()[0];
  } else {
    int32_t code = 0;
    try {
      code = value.toInteger();
    } catch (const ScriptError&) {
      raise("Invalid variable type: " + name, text, 5);
      return;
    }
    if (code < 0 || code > 255) {
      raise("Character value out of range: " + std::to_string(code), text, 20);
      return;
    }
    replacement = static_cast<char>(code);
  }
  target.value.stringRef()[position - 1] = replacement;
  target.name = name;
  s.SetScriptVar(target);
}

}  // namespace lu

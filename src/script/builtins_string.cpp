// The string built-ins: number texts (Val, IntToStr, StrToInt, FloatToStr, StrToFloat, Char) and byte-string
// operations (Copy, Poss, Length, DelLastChar, Insert, Delete, Trim..., UpperCase, LowerCase).
// Texts are Windows-1251 bytes; Length and DelLastChar follow the host's Unicode mode.
#include "base/log.h"
#include "base/text_encoding.h"
#include "script/builtins_families.h"
#include "script/builtins_messages.h"
#include "script/builtins_numtext.h"
#include "script/builtins_textops.h"
#include "script/scriptor.h"

namespace lu {
namespace {

namespace msg = builtin_messages;

// Lengths and positions above INT32_MAX are clamped to it, not wrapped.
ScriptValue countValue(size_t count) {
  return ScriptValue::integer(count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count));
}

// Val(S, var V, var Code)
bool builtinVal(BuiltinCall& call) {
  // Both outputs are var parameters; when either is not a variable the call returns false and
  // writes nothing. Val(' 3.5', V, C) sets 3.5 and 0; Val('12x', V, C) sets 0 and 3.
  if (!call.isVariable(1) || !call.isVariable(2)) return false;
  const DecimalScan scan = scanDecimal(call.text(0));
  call.setArgument(1, ScriptValue::real(scan.value));
  call.setArgument(2, countValue(scan.errorPosition));
  return true;
}

bool builtinChar(BuiltinCall& call) {
  // Only the low byte counts: Char(321) is byte 65 and Char(-1) byte 255.
  const auto byte = static_cast<char>(static_cast<uint32_t>(call.integer(0)) & 0xFFu);
  call.setResult(ScriptValue::string(std::string(1, byte)));
  return true;
}

bool builtinIntToStr(BuiltinCall& call) {
  call.setResult(ScriptValue::string(std::to_string(call.integer(0))));
  return true;
}

bool builtinStrToInt(BuiltinCall& call) {
  // Never fails: a text that is not an integer gives 0, like "0" itself.
  call.setResult(ScriptValue::integer(integerFromText(call.text(0))));
  return true;
}

bool builtinFloatToStr(BuiltinCall& call) {
  call.setResult(ScriptValue::string(fixedFloatText(call.number(0))));
  return true;
}

bool builtinStrToFloat(BuiltinCall& call) {
  const std::string text = call.text(0);
  // Unlike Val, trailing spaces are accepted because the text is trimmed first; the error quotes
  // the untrimmed text.
  const DecimalScan scan = scanDecimal(trimText(text, true, true));
  if (scan.errorPosition != 0) throw ScriptError(strFormat(msg::kInvalidFloatText, text.c_str()));
  call.setResult(ScriptValue::real(scan.value));
  return true;
}

bool builtinCopy(BuiltinCall& call) {
  call.setResult(ScriptValue::string(copyText(call.text(0), call.truncated(1), call.truncated(2))));
  return true;
}

// Poss(Sub, S)
bool builtinPoss(BuiltinCall& call) {
  // The substring comes first, the searched text second.
  call.setResult(countValue(findText(call.text(0), call.text(1))));
  return true;
}

bool builtinLength(BuiltinCall& call) {
  const std::string text = call.text(0);
  // The host's Unicode mode is read at each call: bytes when off, unicodeLength otherwise.
  const bool unicode = call.scriptor().Host().UnicodeMode();
  call.setResult(countValue(unicode ? unicodeLength(text) : text.size()));
  return true;
}

bool builtinDelLastChar(BuiltinCall& call) {
  const bool unicode = call.scriptor().Host().UnicodeMode();
  call.setResult(ScriptValue::string(dropLastCharacter(call.text(0), unicode)));
  return true;
}

// Insert(Source, var S, Index)
bool builtinInsert(BuiltinCall& call) {
  // Argument 1 is the var target; the new text is both written back and returned, so the call also
  // works in an expression.
  if (!call.isVariable(1)) return false;
  const ScriptValue changed = ScriptValue::string(insertText(call.text(0), call.text(1), call.truncated(2)));
  call.setArgument(1, changed);
  call.setResult(changed);
  return true;
}

// Delete(var S, Index, Count)
bool builtinDelete(BuiltinCall& call) {
  // Here the var target is argument 0, with the same write-back and result as Insert.
  if (!call.isVariable(0)) return false;
  const ScriptValue changed =
      ScriptValue::string(deleteText(call.text(0), call.truncated(1), call.truncated(2)));
  call.setArgument(0, changed);
  call.setResult(changed);
  return true;
}

// Left and Right pick the trimmed sides; the three Trim rows use three of the four combinations.
template <bool Left, bool Right>
bool builtinTrim(BuiltinCall& call) {
  call.setResult(ScriptValue::string(trimText(call.text(0), Left, Right)));
  return true;
}

// Case is mapped on Windows-1251 bytes, as this file's texts are.
bool builtinUpperCase(BuiltinCall& call) {
  call.setResult(ScriptValue::string(cp1251UpperCase(call.text(0))));
  return true;
}

bool builtinLowerCase(BuiltinCall& call) {
  call.setResult(ScriptValue::string(cp1251LowerCase(call.text(0))));
  return true;
}

// Each row names a built-in, its function and the least and most argument counts.
constexpr BuiltinRow kStringRows[] = {
    {"Val", builtinVal, 3, 3},
    {"Char", builtinChar, 1, 1},
    {"IntToStr", builtinIntToStr, 1, 1},
    {"StrToInt", builtinStrToInt, 1, 1},
    {"FloatToStr", builtinFloatToStr, 1, 1},
    {"StrToFloat", builtinStrToFloat, 1, 1},
    {"Copy", builtinCopy, 3, 3},
    {"Poss", builtinPoss, 2, 2},
    {"Length", builtinLength, 1, 1},
    {"DelLastChar", builtinDelLastChar, 1, 1},
    {"Insert", builtinInsert, 3, 3},
    {"Delete", builtinDelete, 3, 3},
    {"Trim", builtinTrim<true, true>, 1, 1},
    {"TrimLeft", builtinTrim<true, false>, 1, 1},
    {"TrimRight", builtinTrim<false, true>, 1, 1},
    {"UpperCase", builtinUpperCase, 1, 1},
    {"LowerCase", builtinLowerCase, 1, 1},
};

}  // namespace

// The span views the static array, so it stays valid for the program's life.
std::span<const BuiltinRow> stringBuiltinRows() { return kStringRows; }

}  // namespace lu

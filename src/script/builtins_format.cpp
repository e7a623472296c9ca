// The `Format` built-in: copies the format text, turning each conversion spec (from "%" up to and
// including the first letter) into the text of the next argument. A spec left after the arguments run out
// is dropped; a spec the text ends inside is kept as written.
#include <cctype>

#include "base/log.h"
#include "script/builtins_families.h"
#include "script/builtins_messages.h"
#include "script/builtins_printf.h"
#include "script/builtins_table.h"

namespace lu {
namespace {

namespace msg = builtin_messages;

FormatArgument naturalArgument(const ScriptValue& value) {
  FormatArgument argument;
  argument.isText = value.isString();
  argument.text = value.toText();
  switch (value.kind()) {
    case ValueKind::Empty:
    case ValueKind::Integer:
    case ValueKind::WideInteger:
    case ValueKind::Boolean:
    case ValueKind::ElementRef:
      argument.integer = value.toWideInteger();
      argument.number = static_cast<double>(*argument.integer);
      break;
    case ValueKind::Float:
    case ValueKind::Date:
      argument.number = value.toFloat();
      break;
    case ValueKind::String:
      break;
  }
  return argument;
}

// The argument as its truncated 64-bit integer, the second try for a spec that did not take it.
FormatArgument truncatedArgument(const ScriptValue& value) {
  FormatArgument argument;
  argument.integer = truncateToWide(value.toFloat());
  argument.number = static_cast<double>(*argument.integer);
  argument.text = std::to_string(*argument.integer);
  return argument;
}

std::string formatOne(const std::string& spec, const ScriptValue& value) {
  if (auto text = formatConversion(spec, naturalArgument(value))) return std::move(*text);
  if (!value.isString())
    if (auto text = formatConversion(spec, truncatedArgument(value))) return std::move(*text);
  throw ScriptError(strFormat(msg::kFormatIncompatible, spec.c_str()));
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Format(Fmt, A1, ...)
bool builtinFormat(BuiltinCall& call) {
  const std::string pattern = call.text(0);
  std::string out;
  std::string spec;
  int next = 1;
  for (const char c : pattern) {
    if (spec.empty() && c != '%') {
      out += c;
      continue;
    }
    spec += c;
    if (!isLetter(c)) continue;
    if (next < call.count()) out += formatOne(spec, call.value(next++));
    spec.clear();
  }
  out += spec;
  call.setResult(ScriptValue::string(std::move(out)));
  return true;
}

constexpr BuiltinRow kFormatRows[] = {
    {"Format", builtinFormat, 2, kAnyCount},
};

}  // namespace

std::span<const BuiltinRow> formatBuiltinRows() { return kFormatRows; }

}  // namespace lu

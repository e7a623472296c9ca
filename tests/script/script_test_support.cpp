// Test helpers: printing values compactly for table-driven comparisons.
#include "script_test_support.h"

#include <charconv>

namespace lu::test {

// Gives the kind name, a space, then the text. Floats and dates print in the shortest to_chars
// form, and the text is empty if to_chars fails.
std::string describeValue(const ScriptValue& value) {
  std::string text;
  switch (value.kind()) {
    case ValueKind::Float:
    case ValueKind::Date: {
      char buffer[64];
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value.floatValue());
      text.assign(buffer, ec == std::errc() ? end : buffer);
      break;
    }
    case ValueKind::Boolean:
      text = value.boolValue() ? "true" : "false";
      break;
    default:
      text = value.toText();
  }
  return std::string(valueKindName(value.kind())) + " " + text;
}

}  // namespace lu::test

namespace lu::test {

// Joins NAME=kind text records with "; ", then adds " !code message" only when the error code is
// not zero. With no variables, the result therefore starts with that space.
std::string summarise(const RunResult& result) {
  std::string out;
  for (const VarRecord& record : result.variables) {
    if (!out.empty()) out += "; ";
    out += record.name + "=" + describeValue(record.value);
  }
  if (result.errorCode != 0) out += " !" + std::to_string(result.errorCode) + " " + result.errorMessage;
  return out;
}

}  // namespace lu::test

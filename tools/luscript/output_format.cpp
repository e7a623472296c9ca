// Variable lines of luscript.
#include "output_format.h"

#include <charconv>
#include <cstdio>

namespace lu {

// Backslash, tab, LF and CR each become a two-character escape. Every other byte below 32 becomes
// \x followed by two uppercase hex digits. All other bytes are copied unchanged, including 127 and
// bytes above 127. The reserve covers text that needs no escapes.
std::string escapeScriptText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // The cast keeps bytes above 127 from counting as control bytes where char is signed. For
        // example, byte 27 becomes the four characters \x1B, which fit in the 8-byte buffer with
        // its terminator.
        if (static_cast<unsigned char>(c) < 32) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out;
}

namespace {

std::string shortestDouble(double value) {
  char buffer[64];
  // With no format argument, to_chars writes the shortest text that reads back to the same double.
  // If it reports an error, "nan" is printed instead.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace

std::string formatVariableLine(const VarRecord& record, const ScriptHost& host) {
  const ScriptValue& v = record.value;
  std::string text;
  switch (v.kind()) {
    case ValueKind::Empty:
      break;
    case ValueKind::Integer:
      text = std::to_string(v.intValue());
      break;
    case ValueKind::WideInteger:
      text = std::to_string(v.wideValue());
      break;
    case ValueKind::Float:
    // A Date is printed the same way as a Float, from its double value.
    case ValueKind::Date:
      text = shortestDouble(v.floatValue());
      break;
    case ValueKind::String:
      text = escapeScriptText(v.stringValue());
      break;
    case ValueKind::Boolean:
      text = v.boolValue() ? "true" : "false";
      break;
    case ValueKind::ElementRef:
      // A reference of 0 prints 0 without asking the host. Any other reference prints the host's
      // KeyOf for it.
      text = std::to_string(v.elementValue() == 0 ? 0 : host.KeyOf(v.elementValue()));
      break;
  }
  // An Empty value leaves the text blank, so the line ends with the tab after the kind name.
  return record.name + "\t" + valueKindName(v.kind()) + "\t" + text;
}

}  // namespace lu

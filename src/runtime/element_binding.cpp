// The script binding of the element tree: reads and writes of names on elements, in their fixed orders.
#include "runtime/element_binding.h"

#include <charconv>
#include <cstdio>

#include "base/game_path.h"
#include "runtime/element_variables.h"
#include "runtime/game_root.h"
#include "runtime/game_session.h"
#include "runtime/script_names.h"
#include "runtime/script_runner.h"
#include "runtime/shell_link.h"

namespace lu {
namespace {

// A decimal integer with an optional sign and nothing else; false otherwise.
bool parseDecimalInteger(std::string_view text, int64_t& out) {
  // from_chars accepts a leading '-' but not '+', so '+' is stripped first: "+12" gives 12. A lone
  // "+" is left empty and fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Both an overflow (an error code) and trailing characters ("12a" stops before 'a') give false.
  return error == std::errc() && end == text.data() + text.size();
}

// The n-th child (1-based), reference 0 outside 1..count; not found when `digits` is not a number.
bool childByNumber(const TLUElement& element, std::string_view digits, ScriptValue& value) {
  int64_t n = 0;
  if (!parseDecimalInteger(digits, n)) return false;
  const auto& children = element.children();
  const bool inside = n >= 1 && static_cast<uint64_t>(n) <= children.size();
  // An out-of-range number still counts as found: "CHILD0" resolves to the NIL reference.
  value = ScriptValue::element(inside ? children[static_cast<size_t>(n - 1)]->handle() : 0);
  return true;
}

// Used for Integer and Enumeration properties in setElementVar.
int64_t toIntegerOrZero(const ScriptValue& value) {
  // A text is read as a decimal integer, 0 when it is not one; other values convert, 0 when they cannot.
  if (value.isString()) return valueToInteger(PropertyValue(value.stringValue()));
  try {
    return value.toWideInteger();
  } catch (const ScriptError&) {
    return 0;
  }
}

// Used for Float properties; a value that cannot convert stores 0.0.
double toFloatOrZero(const ScriptValue& value) {
  try {
    return value.toFloat();
  } catch (const ScriptError&) {
    return 0.0;
  }
}

}  // namespace

ScriptValue propertyToScript(const PropertyValue& value) {
  if (const auto* whole = std::get_if<int64_t>(&value)) {
    // Whole numbers in the 32-bit range become Integer, others WideInteger: 3000000000 becomes
    // WideInteger.
    return *whole >= INT32_MIN && *whole <= INT32_MAX ? ScriptValue::integer(static_cast<int32_t>(*whole))
                                                      : ScriptValue::wideInteger(*whole);
  }
  if (const auto* real = std::get_if<double>(&value)) return ScriptValue::real(*real);
  // Any alternative other than int64 or double is taken to be the string.
  return ScriptValue::string(std::get<std::string>(value));
}

ElementBinding::ElementBinding(GameRoot& root, ScriptRunner& runner, ShellLink& shell)
    : root_(root), runner_(runner), shell_(shell) {}

TLUElement* ElementBinding::element(ElementHandle handle) const { return root_.elementFromHandle(handle); }

// Handle 0 stands for no element, the value scripts see as NIL.
ElementHandle ElementBinding::handleOf(const TLUElement* element) {
  return element != nullptr ? element->handle() : 0;
}

ElementHandle ElementBinding::CurrentElement() const { return handleOf(runner_.currentElement()); }

// Gives 0 both for a stale handle and for an element without a parent.
ElementHandle ElementBinding::ParentOf(ElementHandle handle) const {
  const TLUElement* e = element(handle);
  return e != nullptr ? handleOf(e->parent()) : 0;
}

ElementHandle ElementBinding::Root() const { return root_.handle(); }

// False for a handle that resolves to no element.
bool ElementBinding::GetVar(ElementHandle handle, std::string_view name, ScriptValue& value) {
  TLUElement* e = element(handle);
  return e != nullptr && getElementVar(*e, name, value);
}

bool ElementBinding::SetVar(ElementHandle handle, std::string_view name, const ScriptValue& value) {
  TLUElement* e = element(handle);
  return e != nullptr && setElementVar(*e, name, value);
}

// Lookup order, first match wins: captured local variables, properties, children by Id, built-in
// names, then names of the element's class.
bool ElementBinding::getElementVar(TLUElement& e, std::string_view name, ScriptValue& value) {
  if (const TVarList* variables = capturedVariables(e)) {
    if (const VarRecord* record = variables->FindLocal(name)) {
      value = record->value;
      return true;
    }
  }
  PropertyValue property;
  if (e.getProperty(name, property)) {
    value = propertyToScript(property);
    return true;
  }
  for (const TLUElement* child : e.children()) {
    // The child's Id is upper-cased but `name` is compared as given, so a name containing
    // lower-case letters never matches a child.
    if (upperAscii(child->Id) == name) {
      value = ScriptValue::element(child->handle());
      return true;
    }
  }
  if (getBuiltinName(e, name, value)) return true;
  // The class's answer is returned as it is, found or not.
  if (auto* names = dynamic_cast<ScriptNames*>(&e)) return names->getScriptName(name, value);
  return false;
}

// ORDER: the built-in names are tried in this order; a property, variable or child Id of the same name
// hides them.
bool ElementBinding::getBuiltinName(TLUElement& e, std::string_view name, ScriptValue& value) {
  // Read once; used by CURSORAT, CURSORATNIL, MOUSEIN and MOUSEINDOWN.
  TLUElement* hovered = shell_.hoveredElement();
  if (name == "NIL") {
    value = ScriptValue::element(0);
  } else if (name == "SELF") {
    value = ScriptValue::element(e.handle());
  } else if (name == "CLASS") {
    value = ScriptValue::string(upperAscii(e.className()));
  } else if (name == "PARENT") {
    // On an element with no parent, PARENT is not found, unlike CURRENTSCREEN, which gives
    // reference 0.
    if (e.parent() == nullptr) return false;
    value = ScriptValue::element(e.parent()->handle());
  } else if (name == "CHILDCOUNT") {
    value = ScriptValue::integer(static_cast<int32_t>(e.children().size()));
  } else if (name == "PARPOS") {
    if (e.parent() == nullptr) return false;
    const auto& siblings = e.parent()->children();
    // Positions are 1-based: the first child has PARPOS 1.
    for (size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i] == &e) value = ScriptValue::integer(static_cast<int32_t>(i + 1));
    }
  } else if (name.starts_with("CHILD[")) {
    // The last character is dropped, whatever it is.
    return childByNumber(e, name.substr(6, name.size() > 6 ? name.size() - 7 : 0), value);
  } else if (name.starts_with("CHILD") && name.size() > 5) {
    // "CHILD12" passes "12". CHILDCOUNT matched earlier, so it never reaches here. "CHILDX" fails
    // to parse and is not found here.
    return childByNumber(e, name.substr(5), value);
  } else if (name == "DURA") {
    value = ScriptValue::element(root_.handle());
  } else if (name == "CURRENTSCREEN") {
    value = ScriptValue::element(handleOf(root_.currentScreen));
  } else if (name == "CURSOR") {
    // Not found when there is no cursor, whereas CURSORAT gives reference 0 when nothing is
    // hovered.
    if (root_.cursor == nullptr) return false;
    value = ScriptValue::element(root_.cursor->handle());
  } else if (name == "CURSORAT") {
    value = ScriptValue::element(handleOf(hovered));
  } else if (name == "CURSORATNIL") {
    // An integer 1 or 0, not a boolean like MOUSEIN.
    value = ScriptValue::integer(hovered == nullptr ? 1 : 0);
  } else if (name == "ABSX") {
    value = ScriptValue::integer(e.AbsX());
  } else if (name == "ABSY") {
    value = ScriptValue::integer(e.AbsY());
  } else if (name == "SZX") {
    value = ScriptValue::integer(e.GetSizeX());
  } else if (name == "SZY") {
    value = ScriptValue::integer(e.GetSizeY());
  } else if (name == "MOUSEIN") {
    value = ScriptValue::boolean(hovered == &e);
  } else if (name == "MSDX") {
    value = ScriptValue::integer(shell_.pointer().dx);
  } else if (name == "MSDY") {
    value = ScriptValue::integer(shell_.pointer().dy);
  } else if (name == "MSX") {
    value = ScriptValue::integer(shell_.pointer().x);
  } else if (name == "MSY") {
    value = ScriptValue::integer(shell_.pointer().y);
  } else if (name == "IMFORLOADCOUNT") {
    value = ScriptValue::integer(root_.imagesToLoad);
  } else if (name == "IMFORLOADPOS") {
    value = ScriptValue::integer(root_.imagesLoaded);
  } else if (name == "KEYDOWNED") {
    value = ScriptValue::integer(root_.keyDowned);
  } else if (name == "MOUSEDOWN") {
    value = ScriptValue::boolean(shell_.pointer().buttonDown);
  } else if (name == "MOUSEINDOWN") {
    value = ScriptValue::boolean(shell_.pointer().buttonDown && hovered == &e);
  } else {
    // Not built in; getElementVar then asks the element's class.
    return false;
  }
  return true;
}

bool ElementBinding::setElementVar(TLUElement& e, std::string_view name, const ScriptValue& given) {
  ScriptValue value = given;
  // A text beginning with a double quote is a text id. Its first and last characters are dropped
  // to form the key, so "\"HELLO\"" looks up HELLO. If the lookup gives an empty text, the quoted
  // text itself is kept.
  if (value.isString() && !value.stringValue().empty() && value.stringValue().front() == '"') {
    const std::string& quoted = value.stringValue();
    const std::string key = quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : std::string();
    std::string text = root_.LookupText(key);
    if (!text.empty()) value = ScriptValue::string(std::move(text));
  }
  if (TVarList* variables = capturedVariables(e)) {
    // Only a variable that already exists is set; no variable is created here.
    if (variables->SetExisting(name, value)) return true;
  }
  if (const PropertyDef* row = e.properties().find(name)) {
    PropertyValue property;
    // The value is converted to the property's declared kind. Conversions that fail store 0 or
    // 0.0, so the assignment still counts as done.
    switch (row->kind()) {
      case PropertyKind::Integer:
      case PropertyKind::Enumeration:
        property = toIntegerOrZero(value);
        break;
      case PropertyKind::Float:
        property = toFloatOrZero(value);
        break;
      case PropertyKind::String:
        property = value.toText();
        break;
    }
    row->set(e, property);
    return true;
  }
  // CURSOR is assignable only with an element reference; the cursor becomes whatever element()
  // gives for that handle.
  if (name == "CURSOR" && value.isElementRef()) {
    root_.cursor = element(value.elementValue());
    return true;
  }
  // Names of the element's class come last, after variables, properties and CURSOR.
  if (auto* names = dynamic_cast<ScriptNames*>(&e)) return names->setScriptName(name, value);
  return false;
}

std::string ElementBinding::LookupText(std::string_view key) { return root_.LookupText(key); }

std::string ElementBinding::DescribeElement(ElementHandle handle) const {
  return describeElement(element(handle));
}

int64_t ElementBinding::KeyOf(ElementHandle handle) const {
  const TLUElement* e = element(handle);
  // Key 0 for a handle that resolves to no element.
  return e != nullptr ? e->Key : 0;
}

std::string ElementBinding::EventName() const { return runner_.eventName(); }
bool ElementBinding::SaveErr() const { return root_.SaveErr; }
bool ElementBinding::UnicodeMode() const { return root_.unicodeMode; }

// Scripts draw from the session's generator.
GameRandom& ElementBinding::Random() { return root_.session().random(); }

void ElementBinding::WriteErrorLine(std::string_view line) {
  // A set sink takes every line, whatever SaveErr says.
  if (sink_) {
    sink_(line);
    return;
  }
  // Without a sink, lines are written only when SaveErr is on.
  if (!SaveErr()) return;
  // Appended, not rewritten through the crash-safe writer: a crash loses at most the last line, and a
  // script failing at every step would otherwise rewrite the whole log thirty times a second.
  const auto path = root_.session().folders().pathForWriting(ErrorLogPath());
  // With no writable path, the line is dropped without a report.
  if (!path) return;
  // Binary append mode writes the "\r\n" ending byte for byte and creates the file when it is
  // absent.
  std::FILE* file = std::fopen(path->c_str(), "ab");
  if (file == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fwrite("\r\n", 1, 2, file);
  std::fclose(file);
}

}  // namespace lu

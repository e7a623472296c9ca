// Saved-state values through the script binding.
#include "runtime/binding_state_access.h"

#include "runtime/element_binding.h"
#include "runtime/element_variables.h"

namespace lu {

// Resolves the name exactly as a script read would, so captured variables, properties, child Ids,
// built-in names and class names all count. It returns false only when none of them holds the
// name, and then leaves `out` untouched.
bool BindingStateAccess::read(const TLUElement& element, std::string_view name, StateValue& out) {
  ScriptValue value;
  // The binding reads through a mutable element (a read may resolve names), but changes nothing.
  if (!binding_.getElementVar(const_cast<TLUElement&>(element), name, value)) return false;
  switch (value.kind()) {
    case ValueKind::Integer:
    case ValueKind::Boolean:
      out = StateValue::integer(value.intValue());
      return true;
    case ValueKind::Float:
      out = StateValue::extended(value.floatValue());
      return true;
    // A reference whose handle no longer resolves to an element is saved as Key 0.
    case ValueKind::ElementRef: {
      const TLUElement* referenced = binding_.element(value.elementValue());
      out = StateValue::elementKey(referenced != nullptr ? referenced->Key : 0);
      return true;
    }
    case ValueKind::Empty:
    case ValueKind::WideInteger:
    case ValueKind::Date:
    case ValueKind::String:
      out = StateValue::text(value.toText());
      return true;
  }
  // Reached only when the kind is outside the listed enumerators.
  return false;
}

// Only captured variables are listed; properties and built-in names are not. The result is empty
// when the element has no captured variables.
std::vector<std::string> BindingStateAccess::variableNames(const TLUElement& element) {
  std::vector<std::string> names;
  if (const TVarList* variables = capturedVariables(element)) {
    names.reserve(static_cast<size_t>(variables->Count()));
    for (const VarRecord& record : *variables) names.push_back(record.name);
  }
  return names;
}

bool BindingStateAccess::assign(TLUElement& element, std::string_view name, const StateValue& value,
                                TLUElement* referenced) {
  // Word is stored as a plain integer.
  ScriptValue given;
  switch (value.type()) {
    case StateType::Integer:
    case StateType::Word:
      given = ScriptValue::integer(value.integerValue());
      break;
    case StateType::Extended:
      given = ScriptValue::real(value.extendedValue());
      break;
    case StateType::ElementKey:
      // The element comes from `referenced`, not from the stored key. A null `referenced` gives
      // handle 0, the NIL reference.
      given = ScriptValue::element(ElementBinding::handleOf(referenced));
      break;
    case StateType::Text:
      given = ScriptValue::string(value.textValue());
      break;
  }
  // Goes through the same setter scripts use, so a quoted Text is looked up as a text id here.
  return binding_.setElementVar(element, name, given);
}

}  // namespace lu

// Saved-state access over the property tables.
#include "gamedb/property_state_access.h"

#include <limits>

#include "gamedb/element.h"

namespace lu {

// A Cardinal of 4294967295 lies above the int32 maximum and leaves as the Text "4294967295"; a
// stored -1 stays Integer -1.
StateValue stateValueFromProperty(const PropertyValue& value) {
  if (const int64_t* integer = std::get_if<int64_t>(&value)) {
    if (*integer >= std::numeric_limits<int32_t>::min() && *integer <= std::numeric_limits<int32_t>::max()) {
      return StateValue::integer(static_cast<int32_t>(*integer));
    }
    return StateValue::text(valueToString(value));
  }
  if (const double* real = std::get_if<double>(&value)) return StateValue::extended(*real);
  return StateValue::text(std::get<std::string>(value));
}

PropertyValue propertyValueFromState(const StateValue& value, PropertyKind kind) {
  PropertyValue stored;
  // First the record value becomes the alternative matching its own type, with Word and ElementKey
  // joining Integer; the second switch then converts that to what the property's kind expects, so
  // a Text "12" bound for an Integer property arrives as 12.
  switch (value.type()) {
    case StateType::Integer:
    case StateType::Word:
    case StateType::ElementKey:
      stored = int64_t{value.integerValue()};
      break;
    case StateType::Extended:
      stored = value.extendedValue();
      break;
    case StateType::Text:
      stored = value.textValue();
      break;
  }
  switch (kind) {
    case PropertyKind::Integer:
    case PropertyKind::Enumeration:
      return valueToInteger(stored);
    case PropertyKind::Float:
      return valueToFloat(stored);
    case PropertyKind::String:
      return valueToString(stored);
  }
  // Reached only when kind holds none of the listed enumerators; the value then passes on
  // unconverted.
  return stored;
}

bool PropertyStateAccess::read(const TLUElement& element, std::string_view name, StateValue& out) {
  PropertyValue value;
  if (!element.getProperty(name, value)) return false;
  out = stateValueFromProperty(value);
  return true;
}

// This access works on listed properties alone and has no variables to list.
std::vector<std::string> PropertyStateAccess::variableNames(const TLUElement&) { return {}; }

bool PropertyStateAccess::assign(TLUElement& element, std::string_view name, const StateValue& value,
                                 TLUElement*) {
  // The table finds the row without regard to case; an unknown name leaves the element untouched,
  // and the referenced element is not used.
  const PropertyDef* row = element.properties().find(name);
  if (row == nullptr) return false;
  row->set(element, propertyValueFromState(value, row->kind()));
  return true;
}

}  // namespace lu

// Saved-state values read from and assigned to the listed properties alone, through the class property
// tables: what tools and tests have when no script engine runs (no variables, no host variables). The
// runtime's access adds variables and host names on top of the same conversions.
#pragma once

#include "gamedb/property.h"
#include "gamedb/saved_state_walk.h"

namespace lu {

// A listed property's value as a record value: integers and enumerations as Integer (a value beyond 32 bits
// as its decimal Text), floats as Extended, strings as Text.
StateValue stateValueFromProperty(const PropertyValue& value);
// A record value converted for a property of `kind`, the way a script assignment converts: a Text read as a
// decimal number for integer and enumeration properties (0 when it is not one), numbers written out for
// string properties. An ElementKey counts as the number of its key.
PropertyValue propertyValueFromState(const StateValue& value, PropertyKind kind);

class PropertyStateAccess : public StateValueAccess {
 public:
  bool read(const TLUElement& element, std::string_view name, StateValue& out) override;
  std::vector<std::string> variableNames(const TLUElement& element) override;
  bool assign(TLUElement& element, std::string_view name, const StateValue& value,
              TLUElement* referenced) override;
};

}  // namespace lu

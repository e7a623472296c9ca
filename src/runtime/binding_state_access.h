// The saved state's access to a running game's elements: values are read and assigned through the script
// binding, exactly as scripts read and write them, so the variables captured from initialisation scripts
// and the names element classes add (an image list's "ELEMENTS") are saved and restored with the listed
// properties. Used by GameSession's SaveState and LoadState.
#pragma once

#include "gamedb/saved_state_walk.h"

namespace lu {

class ElementBinding;

class BindingStateAccess final : public StateValueAccess {
 public:
  explicit BindingStateAccess(ElementBinding& binding) : binding_(binding) {}

  // Integers and booleans as Integer, floats as Extended, element references as the referenced element's
  // Key, strings, 64-bit integers, dates and empty values as their text.
  bool read(const TLUElement& element, std::string_view name, StateValue& out) override;
  std::vector<std::string> variableNames(const TLUElement& element) override;
  // A Text that begins with a double quote is a text id, as for any script assignment.
  bool assign(TLUElement& element, std::string_view name, const StateValue& value,
              TLUElement* referenced) override;

 private:
  ElementBinding& binding_;
};

}  // namespace lu

// The variables an element keeps from its initialisation script, stored in the element's runtime slot so
// that they live and die with the element and never meet another tree's. The script binding finds them
// before anything else of the element; the saved-state writer saves them with it.
#pragma once

#include <memory>

#include "gamedb/element.h"
#include "script/variables.h"

namespace lu {

class ElementVariables final : public ElementRuntimeData {
 public:
  // Shared so that a run capturing into the list keeps it alive even if a nested run replaces it.
  std::shared_ptr<TVarList> variables;
};

// The element's captured variables, or null when it has none (never initialised).
TVarList* capturedVariables(const TLUElement& element);
// Discards the element's variables and gives it a new, empty list.
std::shared_ptr<TVarList> resetCapturedVariables(TLUElement& element);

}  // namespace lu

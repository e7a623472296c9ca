// Captured variables in the element's runtime slot.
#include "runtime/element_variables.h"

namespace lu {

// Returns null when the runtime slot is empty and also when it holds some other ElementRuntimeData
// type, because the dynamic_cast fails in both cases.
TVarList* capturedVariables(const TLUElement& element) {
  const auto* slot = dynamic_cast<const ElementVariables*>(element.runtimeData.get());
  return slot != nullptr ? slot->variables.get() : nullptr;
}

std::shared_ptr<TVarList> resetCapturedVariables(TLUElement& element) {
  auto* slot = dynamic_cast<ElementVariables*>(element.runtimeData.get());
  // A slot of any other runtime type is replaced by a fresh one, so its data is lost.
  if (slot == nullptr) {
    auto fresh = std::make_unique<ElementVariables>();
    slot = fresh.get();
    element.runtimeData = std::move(fresh);
  }
  slot->variables = std::make_shared<TVarList>();
  return slot->variables;
}

}  // namespace lu

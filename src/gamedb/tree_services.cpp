// The per-tree services: handle table, factories, script preparer, media-name hook.
#include "gamedb/tree_services.h"

namespace lu {

// Unsigned overflow wraps to 0, which is skipped along with any handle still live. For example,
// from 0xFFFFFFFF the next try is 0 (skipped), then 1, or 2 if 1 is still live.
uint32_t TreeServices::registerElement(TLUElement* element) {
  do {
    ++lastHandle_;
  } while (lastHandle_ == 0 || live_.count(lastHandle_) != 0);
  live_.emplace(lastHandle_, element);
  return lastHandle_;
}

// Erasing an unknown handle does nothing; afterwards a lookup of this handle finds nothing.
void TreeServices::unregisterElement(uint32_t handle) { live_.erase(handle); }

// 0 is never registered, so it returns null without a lookup.
TLUElement* TreeServices::elementByHandle(uint32_t handle) const {
  if (handle == 0) return nullptr;
  auto it = live_.find(handle);
  return it == live_.end() ? nullptr : it->second;
}

// An empty function removes the class's entry, after which factory() returns null.
void TreeServices::setFactory(std::string_view className, ElementFactory factory) {
  if (factory) {
    factories_[std::string(className)] = std::move(factory);
  } else {
    factories_.erase(std::string(className));
  }
}

// The pointer refers into the map and stays usable only until setFactory erases that class's
// entry.
const ElementFactory* TreeServices::factory(std::string_view className) const {
  auto it = factories_.find(std::string(className));
  return it == factories_.end() ? nullptr : &it->second;
}

// Null with no preparer or an empty text, matching ScriptText's null case.
std::shared_ptr<const PreparedScript> TreeServices::prepareScript(std::string_view raw) const {
  if (!preparer_ || raw.empty()) return nullptr;
  return preparer_(raw);
}

void TreeServices::notifyMediaName(TLUElement& element, std::string_view property,
                                   std::string_view name) const {
  if (mediaHook_) mediaHook_(element, property, name);
}

}  // namespace lu

// Handle table of live elements.
#include "gamedb/element_handles.h"

#include <unordered_map>

namespace lu {
namespace {

// One table serves the whole program through table(). `last` is the most recently issued handle,
// so each new handle is counted on from it rather than taken from freed numbers.
struct HandleTable {
  std::unordered_map<uint32_t, TLUElement*> live;
  uint32_t last = 0;
};

HandleTable& table() {
  static HandleTable instance;
  return instance;
}

}  // namespace

uint32_t registerElementHandle(TLUElement* element) {
  HandleTable& t = table();
  // Skips 0, which lookupElementHandle treats as no element. After `last` wraps past UINT32_MAX it
  // also skips every number still in `live`.
  do {
    ++t.last;
  } while (t.last == 0 || t.live.count(t.last) != 0);
  t.live.emplace(t.last, element);
  return t.last;
}

void unregisterElementHandle(uint32_t handle) { table().live.erase(handle); }

TLUElement* lookupElementHandle(uint32_t handle) {
  // 0 is never issued, so it is answered without searching the map.
  if (handle == 0) return nullptr;
  const HandleTable& t = table();
  auto it = t.live.find(handle);
  return it == t.live.end() ? nullptr : it->second;
}

}  // namespace lu

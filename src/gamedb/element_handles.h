// The table from element handles to live elements. Scripts hold elements as unsigned 32-bit numbers; a number
// is handed out once (counting up from 1, skipping numbers still in use after a wrap) and forgotten when its
// element is destroyed, so a stale number finds nothing instead of a freed element. Used by TLUElement only.
#pragma once

#include <cstdint>

namespace lu {

class TLUElement;

uint32_t registerElementHandle(TLUElement* element);
void unregisterElementHandle(uint32_t handle);
TLUElement* lookupElementHandle(uint32_t handle);

}  // namespace lu

// Shared by the saved-state benchmarks (the codec over property tables, and a running session): the shape
// of the generated tree both save and load, so their figures compare, and the process's peak memory.
#pragma once

#include <sys/resource.h>

#include <cstddef>

#include "gamedb/element.h"

namespace lu::bench {

// Grows `root` to `count` elements in screens of up to 300 groups: an image holding a text, a shape holding
// an image, or an animation with two keys of one image each. `add(parent, tag)` makes and fills one element
// and returns it; `elements` counts what exists so far.
template <class AddElement>
void growStateBenchTree(TLUElement& root, int count, const size_t& elements, AddElement add) {
  while (static_cast<int>(elements) < count) {
    TLUElement* screen = add(&root, "TLUScreen");
    for (int group = 0; group < 300 && static_cast<int>(elements) < count; ++group) {
      const int left = count - static_cast<int>(elements);
      if (group % 3 == 0 && left >= 2) {
        add(add(screen, "TLUImage"), "TLUText");
      } else if (group % 3 == 1 && left >= 2) {
        add(add(screen, "TLUShape"), "TLUImage");
      } else if (left >= 5) {
        TLUElement* anim = add(screen, "TLUAnim");
        add(add(anim, "TLUAnKey"), "TLUImage");
        add(add(anim, "TLUAnKey"), "TLUImage");
      } else {
        add(screen, "TLUText");
      }
    }
  }
}

// The process's peak resident memory so far, in MiB.
inline double peakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

}  // namespace lu::bench

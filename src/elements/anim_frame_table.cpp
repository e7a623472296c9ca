// Storage of the frame table and the frame-position rule.
#include "elements/anim_frame_table.h"

namespace lu {

std::span<const AnimSprite> AnimFrameTable::frame(int32_t p) const {
  if (p < 0 || p >= frameCount()) return {};
  // Starts {0, 3, 3, 5}: frame 1 is empty, frame 2 holds sprites 3 and 4.
  const size_t first = frameStart_[static_cast<size_t>(p)];
  const size_t last = frameStart_[static_cast<size_t>(p) + 1];
  return std::span<const AnimSprite>(sprites_).subspan(first, last - first);
}

void AnimFrameTable::clear() {
  // The leading 0 keeps frameCount() at 0 and opens frame 0 at sprite 0.
  frameStart_.assign(1, 0);
  sprites_.clear();
}

void AnimFrameTable::reserve(size_t frames, size_t sprites) {
  frameStart_.reserve(frames + 1);
  sprites_.reserve(sprites);
}

int32_t clampFramePos(int32_t n, int32_t frameCount, bool rep) {
  // Ten frames, n = 12: 0 with rep, else 9.
  if (n >= frameCount) return rep ? 0 : frameCount - 1;
  return n;
}

}  // namespace lu

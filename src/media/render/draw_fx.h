// Decoding of draw effect codes: source blend factor (bits 0-7), destination factor (8-15), operation
// (16-23) and the canvas's own modulation bit 28. Used by the canvas when it applies a code.
#pragma once

#include <cstdint>

#include "media/render/render_types.h"

namespace lu {

struct DrawFx {
  bool blend = false;  // false for (one, zero, add): the source replaces the target
  BlendFactor srcFactor = BlendFactor::One;
  BlendFactor destFactor = BlendFactor::Zero;
  BlendOp op = BlendOp::Add;
  bool modulate = false;  // bit 28
  // False when an index lies outside its table; that part then falls back to one / zero / add.
  bool valid = true;
};

DrawFx decodeDrawFx(uint32_t code);

}  // namespace lu

// Splits a draw effect code into blend factors and operation (see draw_fx.h).
#include "media/render/draw_fx.h"

namespace lu {

DrawFx decodeDrawFx(uint32_t code) {
  DrawFx fx;
  const uint32_t src = code & 0xFFu;
  const uint32_t dest = (code >> 8) & 0xFFu;
  const uint32_t op = (code >> 16) & 0xFFu;
  fx.modulate = (code & (1u << 28)) != 0;
  if (src < kBlendFactorCount)
    fx.srcFactor = static_cast<BlendFactor>(src);
  else
    fx.valid = false;
  if (dest < kBlendFactorCount)
    fx.destFactor = static_cast<BlendFactor>(dest);
  else
    fx.valid = false;
  if (op < kBlendOpCount)
    fx.op = static_cast<BlendOp>(op);
  else
    fx.valid = false;
  fx.blend = !(src == 1 && dest == 0 && op == 0);
  return fx;
}

}  // namespace lu

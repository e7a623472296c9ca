// Rounding to the nearest integer with halves going to the even neighbour, the one rounding the whole
// system uses: element positions, property conversions, scaled picture and glyph sizes (2.5 gives 2,
// 3.5 gives 4).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace lu {

// NaN gives 0 and values beyond the int32 range saturate.
inline int32_t roundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  // nearbyint follows the current rounding mode, which the program never changes from to-nearest-even.
  return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace lu

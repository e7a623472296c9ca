// Round half to even, independent of the floating-point rounding mode.
#include "base/rounding.h"

#include <cmath>
#include <limits>

namespace lu {

int32_t roundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  // remainder() picks the even quotient on a tie whatever the current rounding mode.
  return static_cast<int32_t>(value - std::remainder(value, 1.0));
}

}  // namespace lu

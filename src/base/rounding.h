// The player's one rounding rule: halves go to the even neighbour (22.5 gives 22, 23.5 gives 24), as in
// the original's arithmetic. Property conversions, element positions, music volumes and particle colours
// all round through here so that no corner of the program rounds halves away from zero.
#pragma once

#include <cstdint>

namespace lu {

// Rounds to the nearest integer, halves to even; NaN gives 0 and values beyond the int32 range saturate.
int32_t roundHalfEven(double value);

}  // namespace lu

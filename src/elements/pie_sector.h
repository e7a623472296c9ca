// The pie sector of a shape element, rasterised by our own code into a bitmap: the ellipse inscribed in a
// width by height box (its right and bottom edge excluded), cut by two radials from its centre toward
// points given by two angles measured clockwise from twelve o'clock; the sector is swept counter-clockwise
// on screen from the first radial to the second. Filled pixels are opaque, the rest transparent black, so
// the shape can tint the bitmap and draw it.
#pragma once

#include <cstdint>

#include "base/bitmap.h"

namespace lu {

// Largest box side rasterised; a larger (or non-positive) one gives an empty bitmap.
constexpr int kMaxPieSide = 8192;

struct PiePoint {
  int x = 0;
  int y = 0;
  bool operator==(const PiePoint&) const = default;
};

// Where the two radials point: (round(width / 2 * (sin a + 1)), round(height / 2 * (1 - cos a))) for
// a = each angle in radians, rounded half to even; the points lie on the box's inscribed ellipse.
struct PieRadials {
  PiePoint first;
  PiePoint second;
};
PieRadials pieRadials(int width, int height, double par1Degrees, double par2Degrees);

// The pie as a width by height bitmap. A pixel is filled when its centre lies inside or on the ellipse
// and inside or on the sector's radials. When both radials point the same way (in particular when they
// end on the same point) the whole ellipse is filled; angles that are not finite fill nothing.
Bitmap rasterizePie(int width, int height, double par1Degrees, double par2Degrees,
                    uint32_t fill = 0xFFFFFFFFu);

}  // namespace lu

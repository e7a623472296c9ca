// Pie rasteriser. All tests run on doubled integer coordinates (pixel centres 2i + 1, the centre at
// (width, height)), so the boundary decisions are exact: no pixel flips with floating-point noise. The
// sector test uses cross products with y turned upward, where counter-clockwise on screen is the usual
// counter-clockwise.
#include "elements/pie_sector.h"

#include <cmath>

#include "gamedb/property.h"

namespace lu {
namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

PiePoint radialPoint(int width, int height, double degrees) {
  const double a = degrees * kDegreesToRadians;
  return {roundHalfEven(width / 2.0 * (std::sin(a) + 1)), roundHalfEven(height / 2.0 * (1 - std::cos(a)))};
}

struct Vec {
  int64_t x = 0;
  int64_t y = 0;  // upward
};

int64_t cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
int64_t dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// Which directions from the centre belong to the sector.
class SectorTest {
 public:
  SectorTest(Vec first, Vec second) : first_(first), second_(second) {
    const bool degenerate = (first.x == 0 && first.y == 0) || (second.x == 0 && second.y == 0);
    turn_ = cross(first, second);
    full_ = degenerate || (turn_ == 0 && dot(first, second) > 0);
  }
  bool contains(Vec v) const {
    if (full_) return true;
    if (turn_ > 0) return cross(first_, v) >= 0 && cross(v, second_) >= 0;  // less than half a turn
    if (turn_ == 0) return cross(first_, v) >= 0;                           // exactly half
    return !(cross(second_, v) > 0 && cross(v, first_) > 0);  // more than half: all but the rest's inside
  }

 private:
  Vec first_, second_;
  int64_t turn_ = 0;
  bool full_ = false;
};

}  // namespace

PieRadials pieRadials(int width, int height, double par1Degrees, double par2Degrees) {
  return {radialPoint(width, height, par1Degrees), radialPoint(width, height, par2Degrees)};
}

Bitmap rasterizePie(int width, int height, double par1Degrees, double par2Degrees, uint32_t fill) {
  if (width <= 0 || height <= 0 || width > kMaxPieSide || height > kMaxPieSide) return {};
  Bitmap out(width, height, 0);
  if (!std::isfinite(par1Degrees) || !std::isfinite(par2Degrees)) return out;
  const PieRadials radials = pieRadials(width, height, par1Degrees, par2Degrees);
  const int64_t w = width, h = height;
  auto fromCentre = [&](int64_t doubledX, int64_t doubledY) { return Vec{doubledX - w, h - doubledY}; };
  const SectorTest sector(fromCentre(2 * int64_t{radials.first.x}, 2 * int64_t{radials.first.y}),
                          fromCentre(2 * int64_t{radials.second.x}, 2 * int64_t{radials.second.y}));
  const int64_t limit = w * w * h * h;
  for (int j = 0; j < height; ++j) {
    const int64_t dy = 2 * int64_t{j} + 1 - h;
    const int64_t rowTerm = dy * dy * w * w;
    for (int i = 0; i < width; ++i) {
      const int64_t dx = 2 * int64_t{i} + 1 - w;
      if (dx * dx * h * h + rowTerm > limit) continue;
      if (sector.contains(fromCentre(2 * int64_t{i} + 1, 2 * int64_t{j} + 1))) out.at(i, j) = fill;
    }
  }
  return out;
}

}  // namespace lu

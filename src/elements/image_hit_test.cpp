// The image area test, step by step as the original player did it: integer box sizes from the uniform scale
// only, a square pre-check of half the larger side, the point turned back by the image's angle through its
// distance and direction, then a texel read at the turned coordinates scaled back. Integer steps use 64
// bits so that huge scales and margins cannot overflow.
#include "elements/image_hit_test.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "media/render/texture_image.h"

namespace lu {

FrameSize TextureImageAlpha::frameSize() const { return {image_.visibleWidth(), image_.visibleHeight()}; }
int TextureImageAlpha::alphaLevel() const { return image_.alphaLevel(); }
uint32_t TextureImageAlpha::texel(int x, int y) const { return image_.GetPixel(x, y, 0); }

namespace {

// round(v) half to even as a 64-bit integer; false when v is not a number that fits.
bool roundTo64(double v, int64_t& out) {
  if (!(std::fabs(v) < 9.0e18)) return false;
  out = static_cast<int64_t>(std::nearbyint(v));
  return true;
}

// The centre of a box of `size` placed by anchor ordinal (0 start, 1 centre, 2 end) at `pos`.
int64_t boxCentre(int64_t pos, int64_t size, int anchorOrdinal) {
  switch (anchorOrdinal) {
    case 1:
      return pos;
    case 2:
      return pos - size / 2;
    default:
      return pos + size / 2;
  }
}

}  // namespace

bool imageAreaHit(const TLUImage& image, const PictureAlpha* picture, int32_t x, int32_t y, int32_t margin,
                  uint8_t threshold) {
  if (picture == nullptr) return false;
  const FrameSize frame = picture->frameSize();
  const int64_t s = image.scaleMilli;
  int64_t w = 0, h = 0;
  if (!roundTo64(frame.width * static_cast<double>(s) / 1000, w) ||
      !roundTo64(frame.height * static_cast<double>(s) / 1000, h)) {
    return false;
  }
  if (w == 0 || h == 0 || s == 0) return false;
  w += 2 * int64_t{margin};
  h += 2 * int64_t{margin};
  const int64_t r = std::max(w, h) / 2;

  const int64_t cx = boxCentre(image.X(), w, static_cast<int>(image.PosHor));
  const int64_t cy = boxCentre(image.Y(), h, static_cast<int>(image.PosVert));
  const int64_t dx = int64_t{x} - cx;
  const int64_t dy = int64_t{y} - cy;
  if (dx < -r || dx > r || dy < -r || dy > r) return false;

  // The sum of squares is exact in 64 bits for every distance a screen produces; beyond that (huge margins
  // or scales) doubles are close enough.
  const bool small = dx > -(int64_t{1} << 31) && dx < (int64_t{1} << 31) && dy > -(int64_t{1} << 31) &&
                     dy < (int64_t{1} << 31);
  const double squares = small ? static_cast<double>(dx * dx + dy * dy)
                               : static_cast<double>(dx) * static_cast<double>(dx) +
                                     static_cast<double>(dy) * static_cast<double>(dy);
  const double d = std::sqrt(squares);
  double phi = 0;
  if (dx == 0) {
    phi = dy < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
  } else {
    phi = std::atan(static_cast<double>(dy) / static_cast<double>(dx));
    if (dx < 0) phi += std::numbers::pi;
  }
  const double theta = image.angleMilli / 1000.0 * std::numbers::pi / 180;
  const double u = std::cos(phi - theta) * d + static_cast<double>(w / 2);
  const double v = std::sin(phi - theta) * d + static_cast<double>(h / 2);
  if (!(u >= 0 && u < static_cast<double>(w) && v >= 0 && v < static_cast<double>(h))) return false;

  if (picture->alphaLevel() == 0) return true;
  int64_t px = 0, py = 0;
  if (!roundTo64(u * 1000 / static_cast<double>(s), px) ||
      !roundTo64(v * 1000 / static_cast<double>(s), py)) {
    return false;
  }
  if (px < 0 || px >= frame.width || py < 0 || py >= frame.height) return false;
  const uint32_t texel = picture->texel(static_cast<int>(px), static_cast<int>(py));
  return (texel >> 24) > threshold;
}

}  // namespace lu

// Image size, anchors and child origins. Sizes round half to even like every real-to-integer conversion of
// the element model; anchors use truncating halves because the positions they produce are what games were
// laid out against.
#include "elements/image_geometry.h"

#include <cmath>
#include <limits>

#include "gamedb/property.h"

namespace lu {
namespace {

int32_t saturate(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t roundedSize(double product) { return std::isfinite(product) ? roundHalfEven(product) : 0; }

// How far the left edge lies before the anchor: 0, half the size or the whole size.
int64_t anchorShift(int32_t size, int anchorOrdinal) {
  switch (anchorOrdinal) {
    case 1:
      return size / 2;  // C++ division truncates toward zero, as the anchors require
    case 2:
      return size;
    default:
      return 0;
  }
}

double drawnShift(double size, int anchorOrdinal) {
  if (!std::isfinite(size)) return 0;
  switch (anchorOrdinal) {
    case 1:
      return size / 2;
    case 2:
      return size;
    default:
      return 0;
  }
}

}  // namespace

FrameSize frameSizeOfGrid(int pictureWidth, int pictureHeight, int columns, int rows) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || columns <= 0 || rows <= 0) return {};
  return {pictureWidth / columns, pictureHeight / rows};
}

int32_t imageSizeX(const TLUImage& image, std::optional<FrameSize> frame) {
  if (!frame) return 0;
  return roundedSize(frame->width * imageScale(image) * image.ScaleX);
}

int32_t imageSizeY(const TLUImage& image, std::optional<FrameSize> frame) {
  if (!frame) return 0;
  return roundedSize(frame->height * imageScale(image) * image.ScaleY);
}

int32_t anchoredStart(int32_t position, int32_t size, TLUPosHor anchor) {
  return saturate(int64_t{position} - anchorShift(size, static_cast<int>(anchor)));
}

int32_t anchoredStart(int32_t position, int32_t size, TLUPosVert anchor) {
  return saturate(int64_t{position} - anchorShift(size, static_cast<int>(anchor)));
}

int32_t imageAbsX(const TLUImage& image, std::optional<FrameSize> frame) {
  const int64_t own = anchoredStart(image.X(), imageSizeX(image, frame), image.PosHor);
  return saturate(own + (image.parent() != nullptr ? image.parent()->AbsX() : 0));
}

int32_t imageAbsY(const TLUImage& image, std::optional<FrameSize> frame) {
  const int64_t own = anchoredStart(image.Y(), imageSizeY(image, frame), image.PosVert);
  return saturate(own + (image.parent() != nullptr ? image.parent()->AbsY() : 0));
}

PointD imageChildOrigin(const TLUImage& image, std::optional<FrameSize> frame, double originX,
                        double originY) {
  if (!frame) return {originX, originY};
  const double w = imageScale(image) * frame->width * image.ScaleX;
  const double h = imageScale(image) * frame->height * image.ScaleY;
  return {originX - drawnShift(w, static_cast<int>(image.PosHor)),
          originY - drawnShift(h, static_cast<int>(image.PosVert))};
}

PointI imageChildHitPoint(const TLUImage& image, std::optional<FrameSize> frame, int32_t x, int32_t y) {
  if (!frame) return {x, y};
  return {saturate(int64_t{x} + anchorShift(imageSizeX(image, frame), static_cast<int>(image.PosHor))),
          saturate(int64_t{y} + anchorShift(imageSizeY(image, frame), static_cast<int>(image.PosVert)))};
}

}  // namespace lu

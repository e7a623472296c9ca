// Where an image element stands and how large it is: the frame size of a picture cut into a grid, the
// element's size from its scales, the nine anchor points, and the origin its children are placed from.
// The image behaviour (drawing, hit test) and the animation frame table build on these; pictures come in as
// their frame size only, so nothing here needs the media store.
#pragma once

#include <cstdint>
#include <optional>

#include "gamedb/element_enums.h"
#include "gamedb/image.h"

namespace lu {

// The visible size of one frame of a picture. An absent FrameSize means the picture is not available.
struct FrameSize {
  int width = 0;
  int height = 0;
  bool operator==(const FrameSize&) const = default;
};

// One frame of a `pictureWidth` by `pictureHeight` picture cut into `columns` by `rows` frames; {0, 0}
// when any of them is not positive.
FrameSize frameSizeOfGrid(int pictureWidth, int pictureHeight, int columns, int rows);

// `Scale` as a real: the field keeps thousandths.
inline double imageScale(const TLUImage& image) { return image.scaleMilli / 1000.0; }
// `Angle` in degrees.
inline double imageAngle(const TLUImage& image) { return image.angleMilli / 1000.0; }

// GetSizeX / GetSizeY: the frame size times `Scale` times `ScaleX` (or `ScaleY`), rounded half to even;
// 0 without a picture and when the product is not a finite number.
int32_t imageSizeX(const TLUImage& image, std::optional<FrameSize> frame);
int32_t imageSizeY(const TLUImage& image, std::optional<FrameSize> frame);

// The left (top) edge of an area of `size` whose anchor `position` names its left edge, centre or right
// edge. The centre case takes half the size truncated toward zero. Ordinals beyond the named values count
// as the first; results beyond the 32-bit range saturate.
int32_t anchoredStart(int32_t position, int32_t size, TLUPosHor anchor);
int32_t anchoredStart(int32_t position, int32_t size, TLUPosVert anchor);

// AbsX / AbsY of an image: its anchored left (top) edge plus the parent's AbsX (AbsY).
int32_t imageAbsX(const TLUImage& image, std::optional<FrameSize> frame);
int32_t imageAbsY(const TLUImage& image, std::optional<FrameSize> frame);

struct PointD {
  double x = 0;
  double y = 0;
};

// The origin an image hands on to the base Render of its children (which then adds the image's rX, rY):
// moved by the unrounded drawn size so that children are placed from the drawn picture's top-left corner
// when the picture is available; as it came otherwise. A non-finite drawn
// size moves nothing, so children never inherit a NaN origin.
PointD imageChildOrigin(const TLUImage& image, std::optional<FrameSize> frame, double originX,
                        double originY);

// The point handed to the children's hit test: moved by the alignment (half the rounded size for a centred
// anchor, the whole size for a right or bottom one) so that children are tested relative to the image's
// top-left corner. Unmoved without a picture.
struct PointI {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PointI&) const = default;
};
PointI imageChildHitPoint(const TLUImage& image, std::optional<FrameSize> frame, int32_t x, int32_t y);

}  // namespace lu

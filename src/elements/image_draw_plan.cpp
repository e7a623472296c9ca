// Fills the picture-quad request of an image: the drawn size is Scale × frame size × ScaleX (unrounded), the
// centre sits half of it from the anchor, and the guard cuts divide by ScaleX then Scale.
#include "elements/image_draw_plan.h"

#include <numbers>

namespace lu {
namespace {

// Centre of a span of `size` whose anchor ordinal (0 start, 1 centre, 2 end) names the point at `pos`.
double centreOf(double pos, double size, int anchorOrdinal) {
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

PictureQuad planImageDraw(const TLUImage& image, std::optional<FrameSize> frame, double originX,
                          double originY) {
  PictureQuadRequest r;
  r.colour = image.colour;
  r.drawFx = image.hxDrawFx;
  if (!frame) return planPictureQuad(r);  // an empty frame plans nothing
  const double scale = imageScale(image);
  const double w = scale * frame->width * image.ScaleX;
  const double h = scale * frame->height * image.ScaleY;
  r.frame = *frame;
  r.pattern = image.Anim;
  r.centreX = originX + centreOf(image.rX, w, static_cast<int>(image.PosHor));
  r.centreY = originY + centreOf(image.rY, h, static_cast<int>(image.PosVert));
  r.width = w;
  r.height = h;
  r.unitX1 = image.ScaleX;
  r.unitX2 = scale;
  r.unitY1 = image.ScaleY;
  r.unitY2 = scale;
  r.angleRadians = imageAngle(image) * std::numbers::pi / 180;
  r.turnAlways = false;
  return planPictureQuad(r);
}

}  // namespace lu

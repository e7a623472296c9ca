// The drawing computation of an image element: from its fields, its frame size and the origin it is drawn
// at, the one picture quad the canvas is asked for (see picture_quad.h). The image behaviour draws the
// result with DrawImageQuad when it is visible; the colour argument of Render plays no part.
#pragma once

#include <optional>

#include "elements/image_geometry.h"
#include "elements/picture_quad.h"
#include "gamedb/image.h"

namespace lu {

// Plans the draw of `image` with its parent's origin at (originX, originY): centre from the anchors and the
// unrounded drawn size, pattern `Anim`, the image's colour and `hxDrawFx`. Not visible without a picture.
PictureQuad planImageDraw(const TLUImage& image, std::optional<FrameSize> frame, double originX,
                          double originY);

}  // namespace lu

// The flat per-frame draw of an animation.
#include "elements/anim_frame_draw.h"

#include <numbers>

#include "media/render/canvas2d.h"
#include "media/render/texture_image.h"
#include "media/store/picture_store.h"

namespace lu {

PictureQuad planSpriteQuad(const AnimSprite& sprite, FrameSize frame, double animAngle, double originX,
                           double originY) {
  PictureQuadRequest r;
  r.frame = frame;
  r.pattern = sprite.frame;
  r.centreX = originX + sprite.x;
  r.centreY = originY + sprite.y;
  // Both factors multiply: a picture 32 wide with scaleX 2 and scale 0.5 gives a quad 32 wide.
  r.width = frame.width * sprite.scaleX * sprite.scale;
  r.height = frame.height * sprite.scaleY * sprite.scale;
  r.unitX1 = sprite.scaleX;
  r.unitX2 = sprite.scale;
  r.unitY1 = sprite.scaleY;
  r.unitY2 = sprite.scale;
  // The turns are added and then converted from degrees to radians: 30 for the animation plus 60
  // for the sprite gives 90°, π/2.
  r.angleRadians = (animAngle + sprite.angle) * std::numbers::pi / 180;
  r.turnAlways = true;
  r.colour = sprite.colour;
  r.drawFx = sprite.code;
  return planPictureQuad(r);
}

void drawAnimFrame(Canvas2D& canvas, PictureStore& pictures, const AnimFrameDraw& draw) {
  if (draw.table == nullptr || draw.frame < 0 || draw.frame >= draw.table->frameCount()) return;
  if (draw.background != nullptr) {
    canvas.DrawImage(draw.background, static_cast<float>(draw.originX), static_cast<float>(draw.originY), 0,
                     draw.colour, draw.backgroundFx);
  }
  for (const AnimSprite& sprite : draw.table->frame(draw.frame)) {
    TextureImage* picture = pictures.GetImage(sprite.picture);
    if (picture == nullptr) continue;
    // Antialiasing is switched on before each sprite quad, after the background is drawn.
    canvas.SetAntialias(true);
    // Each quad is planned from its own picture's visible size, so sprites in one frame may use
    // pictures of different sizes.
    const FrameSize frame{picture->visibleWidth(), picture->visibleHeight()};
    const PictureQuad quad = planSpriteQuad(sprite, frame, draw.animAngle, draw.originX, draw.originY);
    // The plan can come back not visible, and that sprite is then skipped.
    if (quad.visible) canvas.DrawImageQuad(picture, quad.quad, quad.selection, quad.colours, quad.drawFx);
  }
}

}  // namespace lu

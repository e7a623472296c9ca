// Drawing one frame of an animation's frame table: the background picture at the origin, then each ready
// sprite as a turned picture quad, later sprites on top. A flat loop: every value was computed when the
// table was built. Shared by the animation and the embedded animation, which differ only in the frame
// number and the origin.
#pragma once

#include <cstdint>

#include "elements/anim_frame_table.h"
#include "elements/picture_quad.h"

namespace lu {

class Canvas2D;
class PictureStore;
class TextureImage;

// The quad of `sprite` drawn from a picture whose frames are `frame`, with the animation's origin at
// (originX, originY) and its `Angle` added to the sprite's turn: centred on origin + sprite position, sized
// frame × scale x (y) × scale, always as a turned quad.
PictureQuad planSpriteQuad(const AnimSprite& sprite, FrameSize frame, double animAngle, double originX,
                           double originY);

struct AnimFrameDraw {
  const AnimFrameTable* table = nullptr;
  int32_t frame = 0;
  TextureImage* background = nullptr;  // loaded background picture, or null
  uint32_t backgroundFx = 1;
  double animAngle = 0;
  uint32_t colour = 0xFFFFFFFFu;  // modulates the background only; sprites carry their own colour
  double originX = 0;
  double originY = 0;
};

// Draws frame `draw.frame`; nothing at all (not even the background) when it lies outside the table.
// Sprites whose picture is not loaded are passed over.
void drawAnimFrame(Canvas2D& canvas, PictureStore& pictures, const AnimFrameDraw& draw);

}  // namespace lu

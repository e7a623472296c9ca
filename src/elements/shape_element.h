// ShapeElement: the behaviour of TLUShape: a box filled in one colour or a pie sector drawn from our own
// rasteriser, optionally clipping its children (drawing and mouse) to its box. Shapes nest, and a cropping
// shape inside another crops to the intersection of both boxes.
#pragma once

#include <cstdint>

#include "gamedb/shape.h"

namespace lu {

class GameSession;
class TextureImage;

class ShapeElement : public TLUShape {
 public:
  explicit ShapeElement(TLUElement* parent);
  ~ShapeElement() override;

  TLUElement* ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold, int32_t margin) override;
  void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) override;

  // The pie's picture as last drawn (null before the first pie draw); for tests and tools.
  const TextureImage* pieImage() const { return pie_; }

 private:
  // X <= x <= X + SizeX and Y <= y <= Y + SizeY, in the parent's coordinates.
  bool inBox(int32_t x, int32_t y) const;
  void drawSelf(double left, double top);
  // The pie picture for the current size and angles, made again only when one of them changed or the
  // image store let it go; null when there is nothing to draw.
  TextureImage* piePicture();

  GameSession* session_;         // null outside a running game
  TextureImage* pie_ = nullptr;  // owned by the session's image store
  int pieWidth_ = 0, pieHeight_ = 0;
  double pieFrom_ = 0, pieTo_ = 0;
};

}  // namespace lu

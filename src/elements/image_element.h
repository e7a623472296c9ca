// ImageElement: the behaviour of TLUImage in a running game. Its picture comes from the session's media
// store; it draws one frame, placed by its anchors, scaled, turned about its centre and tinted, and is
// found by the mouse only where that picture is opaque. Children are placed from the drawn picture's
// top-left corner and are not turned or scaled with it.
#pragma once

#include <optional>

#include "elements/picture_ref.h"
#include "gamedb/image.h"

namespace lu {

class GameSession;

class ImageElement : public TLUImage {
 public:
  explicit ImageElement(TLUElement* parent);
  const PropertyTable& properties() const override;

  int32_t GetSizeX() const override;
  int32_t GetSizeY() const override;
  int32_t AbsX() const override;
  int32_t AbsY() const override;
  TLUElement* ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold, int32_t margin) override;
  void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) override;

  const PictureRef& picture() const { return picture_; }
  // The frame size when the picture is available (entry present and loaded), nullopt otherwise.
  std::optional<FrameSize> frame() const { return picture_.frame(); }

 private:
  static const PropertyTable& behaviourTable();
  // Writes `imImage` with its own value while the store loads at once, so that an entry the store has
  // unloaded (or never loaded) is loaded for this draw.
  void forceLoad();

  GameSession* session_;  // null outside a running game
  PictureRef picture_;
};

}  // namespace lu

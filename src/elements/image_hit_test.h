// The area test of an image element: whether a point (relative to the image's parent) finds the image,
// against a box grown by the hit margin, turned with the image, then against the alpha of the picture's
// frame 0. The texel is read exactly where the original player read it (measured from the grown box's
// corner, not the picture's), because games were tuned against that. Pictures come in through PictureAlpha.
#pragma once

#include <cstdint>

#include "elements/image_geometry.h"
#include "gamedb/image.h"

namespace lu {

class TextureImage;

// How the hit test sees a picture.
class PictureAlpha {
 public:
  virtual ~PictureAlpha() = default;
  // Visible size of one frame.
  virtual FrameSize frameSize() const = 0;
  // 0: the picture has no alpha and every point of the turned box hits.
  virtual int alphaLevel() const = 0;
  // The texel at (x, y) of frame 0 in the system colour layout (alpha in bits 24-31); 0 outside.
  virtual uint32_t texel(int x, int y) const = 0;
};

// A texture image seen through PictureAlpha: texture 0 holds frame 0 at its top-left.
class TextureImageAlpha : public PictureAlpha {
 public:
  explicit TextureImageAlpha(const TextureImage& image) : image_(image) {}
  FrameSize frameSize() const override;
  int alphaLevel() const override;
  uint32_t texel(int x, int y) const override;

 private:
  const TextureImage& image_;
};

// The area test (the image's own part of ElementAt, after its children): `picture` null means there is
// no picture and misses. (x, y) is relative to the parent; `margin` grows the box on the anchored sides;
// the image is hit where the texel's alpha exceeds `threshold`. Scale takes part, ScaleX and ScaleY do not.
bool imageAreaHit(const TLUImage& image, const PictureAlpha* picture, int32_t x, int32_t y, int32_t margin,
                  uint8_t threshold);

}  // namespace lu

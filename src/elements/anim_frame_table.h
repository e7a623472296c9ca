// The frame table of an animation: for every frame number the ready-to-draw sprites, in drawing order
// (later on top). Built once by buildAnimFrames (anim_rebuild.h) and then only read: drawing a frame is a
// flat loop over its sprites. Sprites of all frames sit in one array, so a long animation with few images
// costs little more than its sprites.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lu {

struct TLUIm;  // a media-store picture entry (media/store/picture_store.h)

struct AnimSprite {
  TLUIm* picture = nullptr;  // the entry to draw
  int32_t frame = 0;         // pattern of the picture
  double x = 0;              // centre relative to the animation's origin
  double y = 0;
  double scale = 1;
  double angle = 0;  // degrees; the animation's Angle is added when drawn
  double scaleX = 1;
  double scaleY = 1;
  uint32_t colour = 0;  // tint and alpha
  uint32_t code = 0;    // draw effect code
};

class AnimFrameTable {
 public:
  int32_t frameCount() const { return static_cast<int32_t>(frameStart_.size()) - 1; }
  // The sprites of frame `p`; empty when p is outside the table.
  std::span<const AnimSprite> frame(int32_t p) const;
  size_t spriteCount() const { return sprites_.size(); }

  // --- building, frame by frame in order: the sprites of a frame, then endFrame ---
  void clear();
  void reserve(size_t frames, size_t sprites);
  void addSprite(const AnimSprite& sprite) { sprites_.push_back(sprite); }
  // Closes the frame: the sprites added since the previous endFrame are its sprites.
  void endFrame() { frameStart_.push_back(static_cast<uint32_t>(sprites_.size())); }

 private:
  std::vector<uint32_t> frameStart_{0};  // frame p holds sprites frameStart_[p] .. frameStart_[p + 1]
  std::vector<AnimSprite> sprites_;
};

// SetFramePos: the frame number an animation keeps when asked for frame `n` of a table of `frameCount`
// frames. Past the end it wraps to 0 with `rep`, else stays on the last frame (-1 for an empty table); a
// negative n is kept (nothing is drawn then).
int32_t clampFramePos(int32_t n, int32_t frameCount, bool rep);

}  // namespace lu

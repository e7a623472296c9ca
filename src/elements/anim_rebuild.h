// RebuildFrames as a function: compiles an animation's keys (TLUAnKey children holding TLUImage children)
// into its frame table. Images move linearly from one key to the next, or along splines through all keys
// when interpolation is on; a change of picture jumps or cross-fades; frame -1 picks one of 16 direction
// frames. Pictures come in through KeyImagePictures so that the builder needs no media store.
#pragma once

#include <optional>

#include "elements/anim_frame_table.h"
#include "elements/image_geometry.h"
#include "gamedb/anim.h"
#include "gamedb/image.h"

namespace lu {

// What the builder needs of a key image's picture: its media entry and frame size.
struct KeyImagePicture {
  TLUIm* entry = nullptr;
  FrameSize frame;
};

class KeyImagePictures {
 public:
  virtual ~KeyImagePictures() = default;
  // The picture of `image` when it is available (the entry exists and its picture is loaded); an image
  // without one is left out of the table.
  virtual std::optional<KeyImagePicture> picture(const TLUImage& image) const = 0;
};

// Largest table built: beyond it the animation is reported and gets an empty table rather than gigabytes.
constexpr size_t kMaxAnimFrames = size_t{1} << 22;
constexpr size_t kMaxAnimSprites = size_t{1} << 22;

// The frame table of `anim`. Children of the animation that are not keys, and children of keys that are
// not images, take no part. Never fails: bad values give sprites that draw nothing, not a crash.
AnimFrameTable buildAnimFrames(const TLUAnim& anim, const KeyImagePictures& pictures);

}  // namespace lu

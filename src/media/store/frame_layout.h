// How a decoded picture is cut into frames and textures: C columns by R rows of (W div C) by (H div R)
// pixels, each frame in a texture of its own two pixels wider and higher (rounded up to even) so that the
// edge padding has room. Used by the media store and luimage.
#pragma once

#include <string_view>

#include "media/store/frame_description.h"

namespace lu {

struct FrameLayout {
  int columns = 1;
  int rows = 1;
  int patternWidth = 0;  // also the visible size
  int patternHeight = 0;
  int textureWidth = 0;
  int textureHeight = 0;
  int frameCount() const { return columns * rows; }
};

// The layout of a width by height picture described by `grid`. More columns than pixel columns (or rows
// than pixel rows) would make empty frames: such counts are cut to the picture's size and logged with
// `fileName`.
FrameLayout computeFrameLayout(int width, int height, FrameGrid grid, std::string_view fileName);

}  // namespace lu

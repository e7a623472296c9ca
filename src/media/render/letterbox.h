// Where the 1024x768 back buffer appears in a window of any size: scaled to fit, keeping its shape, centred
// with black bars. The windowed device presents through it and maps mouse positions back with it.
#pragma once

#include "media/render/render_types.h"

namespace lu {

// The picture's rectangle in window pixels (top-left origin); empty for a window of no area.
ClipRect letterboxRect(int windowWidth, int windowHeight);

// Maps a window pixel to the back-buffer pixel under it; false (with the nearest pixel) when the point
// lies on a bar or the window has no area.
bool windowPointToTarget(int windowWidth, int windowHeight, int windowX, int windowY, int& targetX,
                         int& targetY);

}  // namespace lu

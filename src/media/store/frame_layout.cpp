// Frame and texture sizes of a picture.
#include "media/store/frame_layout.h"

#include "base/log.h"

namespace lu {
namespace {

// Adds the low bit: 5 becomes 6, while 6 stays 6.
int roundUpToEven(int value) { return value + (value & 1); }

int clampCount(int count, int pixels, std::string_view fileName, const char* what) {
  // A picture with no pixels leaves the count as it is, so the divisions below see the same count.
  if (count <= pixels || pixels <= 0) return count;
  logWarning(strFormat("frame description of %.*s: %d %s for %d pixels; using %d",
                       static_cast<int>(fileName.size()), fileName.data(), count, what, pixels, pixels));
  return pixels;
}

}  // namespace

FrameLayout computeFrameLayout(int width, int height, FrameGrid grid, std::string_view fileName) {
  FrameLayout layout;
  layout.columns = clampCount(grid.columns < 1 ? 1 : grid.columns, width, fileName, "columns");
  layout.rows = clampCount(grid.rows < 1 ? 1 : grid.rows, height, fileName, "rows");
  // The division drops any remainder. A width of 10 with 3 columns gives 3-pixel frames and
  // texture width roundUpToEven(5) = 6. A width of 10 with 20 columns is first cut to 10 columns,
  // giving 1-pixel frames.
  layout.patternWidth = width > 0 ? width / layout.columns : 0;
  layout.patternHeight = height > 0 ? height / layout.rows : 0;
  layout.textureWidth = roundUpToEven(layout.patternWidth + 2);
  layout.textureHeight = roundUpToEven(layout.patternHeight + 2);
  return layout;
}

}  // namespace lu

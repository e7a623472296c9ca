// Letterbox placement of the back buffer in a window (see letterbox.h).
#include "media/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace lu {

ClipRect letterboxRect(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return ClipRect{0, 0, 0, 0};
  // Compare the aspect ratios in integers: width/height against 1024/768.
  int width = windowWidth;
  int height = windowHeight;
  // Cross-multiplying in 64 bits compares the shapes without division; e.g. 1920x1080: 1920*768
  // exceeds 1080*1024, so the window is too wide and width becomes 1080*1024/768 = 1440.
  if (int64_t{windowWidth} * kBackBufferHeight > int64_t{windowHeight} * kBackBufferWidth) {
    width = static_cast<int>(int64_t{windowHeight} * kBackBufferWidth / kBackBufferHeight);
  } else {
    height = static_cast<int>(int64_t{windowWidth} * kBackBufferHeight / kBackBufferWidth);
  }
  // Integer halving puts any odd leftover pixel on the right or bottom bar; for 1920x1080, left is
  // 240.
  const int left = (windowWidth - width) / 2;
  const int top = (windowHeight - height) / 2;
  return ClipRect{left, top, left + width, top + height};
}

bool windowPointToTarget(int windowWidth, int windowHeight, int windowX, int windowY, int& targetX,
                         int& targetY) {
  const ClipRect box = letterboxRect(windowWidth, windowHeight);
  if (box.width() <= 0 || box.height() <= 0) {
    targetX = targetY = 0;
    return false;
  }
  const double scaleX = static_cast<double>(kBackBufferWidth) / box.width();
  const double scaleY = static_cast<double>(kBackBufferHeight) / box.height();
  // The +0.5 maps the window pixel's centre; with a 1440-wide box the scale is 1024/1440, so
  // window x 240 gives floor(0.5*0.711) = 0.
  const int x = static_cast<int>(std::floor((windowX - box.Left + 0.5) * scaleX));
  const int y = static_cast<int>(std::floor((windowY - box.Top + 0.5) * scaleY));
  // Points on a bar are clamped to the nearest edge pixel, while the return value still reports
  // them as outside.
  targetX = std::clamp(x, 0, kBackBufferWidth - 1);
  targetY = std::clamp(y, 0, kBackBufferHeight - 1);
  return windowX >= box.Left && windowX < box.Right && windowY >= box.Top && windowY < box.Bottom;
}

}  // namespace lu

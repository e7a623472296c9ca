// A picture in memory, as decoders produce it and textures are filled from it: 32-bit pixels, rows from the
// top, each pixel in the system's colour layout (red in bits 0-7, green 8-15, blue 16-23, alpha 24-31).
// Used by the media store's decoders, the texture filling of the rendering layer and the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lu {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width * height values

  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = 0)
      : width(w),
        height(h),
        pixels(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0), fill) {}

  bool empty() const { return width <= 0 || height <= 0; }
  uint32_t& at(int x, int y) {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  uint32_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

constexpr uint32_t makeColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
         (static_cast<uint32_t>(a) << 24);
}
constexpr uint8_t colorRed(uint32_t c) { return static_cast<uint8_t>(c); }
constexpr uint8_t colorGreen(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t colorBlue(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
constexpr uint8_t colorAlpha(uint32_t c) { return static_cast<uint8_t>(c >> 24); }

}  // namespace lu

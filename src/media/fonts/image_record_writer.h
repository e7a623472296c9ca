// Writing image records (the picture part of a font record): pixel format, pattern and visible sizes,
// pattern count, texture size and count, then every texture's rows. TextureImage::loadFromRecord reads them.
// Used by lufont and by the font tests; the player itself only reads records.
#pragma once

#include <string>
#include <vector>

#include "base/bitmap.h"

namespace lu {

// Pixel format index of 8-8-8-8 colour with alpha: the one the writer produces.
constexpr uint8_t kImageRecordFormatArgb8888 = 5;

struct ImageRecordLayout {
  int patternWidth = 0;
  int patternHeight = 0;
  int visibleWidth = 0;
  int visibleHeight = 0;
  int patternCount = 0;
};

// The image record of `textures` (all of one size, in the system colour layout) in the 8-8-8-8 format,
// each pixel stored as the device keeps it: a little-endian 32-bit value with alpha, red, green, blue from
// the high byte down.
std::string buildImageRecord(const ImageRecordLayout& layout, const std::vector<Bitmap>& textures);

}  // namespace lu

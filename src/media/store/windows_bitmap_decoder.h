// Windows bitmaps (.bmp): 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up and top-down, RLE8 and RLE4,
// bit-field masks, core (OS/2) and the later info headers. Also reads a bitmap's 8-bit data as an alpha
// plane for the companion-alpha rules of the picture loader. Used by the picture loader and tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "media/store/decode_result.h"

namespace lu {

// Decodes a whole bitmap file held in memory into opaque colours, except 32-bit pictures whose fourth bytes
// (or alpha mask) are not all zero, which keep them as alpha. Palette indices past the palette give black
// and a warning text.
DecodeResult decodeWindowsBitmap(std::string_view data);

// A plane of alpha values, one byte per pixel, rows from the top.
struct AlphaPlane {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> values;
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
};

// The bitmap's 8-bit data as alpha: for an 8-bit (256-colour or grey-scale, plain or RLE8) bitmap the raw
// index bytes themselves; for other depths, which have no such bytes, the grey level of each decoded colour.
AlphaPlane decodeWindowsBitmapAlpha(std::string_view data);

}  // namespace lu

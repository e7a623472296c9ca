// PNG pictures through libpng: every colour type and bit depth (palette, grey, grey with alpha, 16-bit,
// interlaced, tRNS transparency) becomes 32-bit pixels with alpha. Used by the picture loader and tests.
#pragma once

#include <string_view>

#include "media/store/decode_result.h"

namespace lu {

// Decodes a whole PNG file held in memory; a damaged or oversized file gives an error text.
DecodeResult decodePng(std::string_view data);

}  // namespace lu

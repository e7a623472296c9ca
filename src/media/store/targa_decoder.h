// Targa pictures: uncompressed (type 2) and run-length compressed (type 10) true colour of 24 or 32 bits per
// pixel without a colour map; other kinds are refused with a clear text. Used by the picture loader and
// tests.
#pragma once

#include <string_view>

#include "media/store/decode_result.h"

namespace lu {

// Decodes a whole Targa file held in memory. Rows are stored bottom-up unless bit 5 of the descriptor is
// set, and mirrored left to right when bit 4 is set; 24-bit pixels are opaque, 32-bit ones keep their alpha.
DecodeResult decodeTarga(std::string_view data);

}  // namespace lu

// JPEG pictures through libjpeg(-turbo): colour, greyscale and CMYK/YCCK (Adobe-inverted or plain) become
// opaque 32-bit pixels. Used by the picture loader, the companion-alpha rules and tests.
#pragma once

#include <string_view>

#include "media/store/decode_result.h"

namespace lu {

// Decodes a whole JPEG file held in memory. A file that ends early fails; other recoverable damage that
// libjpeg works around gives a picture together with a warning text.
DecodeResult decodeJpeg(std::string_view data);

}  // namespace lu

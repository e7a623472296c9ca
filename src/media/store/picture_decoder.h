// Chooses the decoder by a picture's extension. Used by the picture loader and the luimage tool.
#pragma once

#include <string_view>

#include "media/store/decode_result.h"

namespace lu {

// Decodes `data` as the kind of picture that `name`'s extension names (case-insensitively): ".tga" Targa,
// ".jpg" and ".jpeg" JPEG, ".png" PNG, anything else a Windows bitmap.
DecodeResult decodePicture(std::string_view name, std::string_view data);

}  // namespace lu

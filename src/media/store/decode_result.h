// What every picture decoder returns: the decoded lu::Bitmap, or an error text saying why it could not be
// read. Used by the decoders, the picture loader of the media store and the luimage tool. Decoders never
// throw and never log themselves; the caller logs the text together with the file name.
#pragma once

#include <string>

#include "base/bitmap.h"

namespace lu {

// The largest picture the decoders accept: refused before any pixel memory is allocated.
constexpr int kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 64ll * 1024 * 1024;  // 256 MB of 32-bit pixels

struct DecodeResult {
  Bitmap bitmap;
  std::string error;    // empty on success
  std::string warning;  // damage that the decoder worked around (the picture is still usable)

  bool ok() const { return error.empty(); }

  static DecodeResult failure(std::string text) {
    DecodeResult result;
    result.error = std::move(text);
    return result;
  }
};

// Empty when a width by height picture is within the limits above, else the error text.
std::string checkPictureSize(long long width, long long height);

}  // namespace lu

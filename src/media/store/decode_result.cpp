// The size guard shared by all decoders.
#include "media/store/decode_result.h"

#include "base/log.h"

namespace lu {

std::string checkPictureSize(long long width, long long height) {
  if (width <= 0 || height <= 0) return strFormat("invalid picture size %lldx%lld", width, height);
  // The side tests short-circuit before the product, which is computed only for sides of at most
  // 16384. 8192x8192 is exactly the pixel limit and passes; 16384x16384 fails.
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
    return strFormat("picture size %lldx%lld is too large (the limit is %dx%d and %lld pixels)", width,
                     height, kMaxPictureSide, kMaxPictureSide, kMaxPicturePixels);
  }
  return {};
}

}  // namespace lu

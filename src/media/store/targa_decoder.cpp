// Targa decoding: header checks, then literal or run-length pixels written in file order and placed by the
// origin bits. Every read is bounds-checked against the data; a run that passes the last pixel is an error.
#include "media/store/targa_decoder.h"

#include "base/log.h"

namespace lu {
namespace {

constexpr size_t kHeaderSize = 18;

// Puts pixels given in file order at their place in the picture, following the origin bits.
class PixelPlacer {
 public:
  PixelPlacer(Bitmap& bitmap, int descriptor)
      : bitmap_(bitmap), topDown_((descriptor & 0x20) != 0), mirrored_((descriptor & 0x10) != 0) {}

  void put(uint32_t pixel) {
    const int x = mirrored_ ? bitmap_.width - 1 - column_ : column_;
    const int y = topDown_ ? row_ : bitmap_.height - 1 - row_;
    bitmap_.at(x, y) = pixel;
    if (++column_ == bitmap_.width) {
      column_ = 0;
      ++row_;
    }
  }

 private:
  Bitmap& bitmap_;
  bool topDown_;
  bool mirrored_;
  int column_ = 0;
  int row_ = 0;
};

uint32_t readPixel(const unsigned char* p, int bytesPerPixel) {
  const uint8_t alpha = bytesPerPixel == 4 ? p[3] : 255;
  return makeColor(p[2], p[1], p[0], alpha);  // stored blue, green, red, alpha
}

}  // namespace

DecodeResult decodeTarga(std::string_view data) {
  if (data.size() < kHeaderSize) return DecodeResult::failure("damaged Targa file: the header is incomplete");
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const size_t idLength = bytes[0];
  const int colorMapType = bytes[1];
  const int imageType = bytes[2];
  const int width = bytes[12] | (bytes[13] << 8);
  const int height = bytes[14] | (bytes[15] << 8);
  const int depth = bytes[16];
  const int descriptor = bytes[17];

  if (colorMapType != 0 || (imageType != 2 && imageType != 10)) {
    return DecodeResult::failure(strFormat(
        "unsupported Targa file: image type %d with colour map type %d (only true colour, types 2 and 10)",
        imageType, colorMapType));
  }
  if (depth != 24 && depth != 32) {
    return DecodeResult::failure(
        strFormat("unsupported Targa file: %d bits per pixel (only 24 and 32)", depth));
  }
  if (std::string sizeError = checkPictureSize(width, height); !sizeError.empty()) {
    return DecodeResult::failure("Targa file: " + sizeError);
  }

  const int bytesPerPixel = depth / 8;
  const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  size_t position = kHeaderSize + idLength;
  if (position > data.size())
    return DecodeResult::failure("damaged Targa file: the identification field is cut off");
  if (imageType == 2 && (data.size() - position) / static_cast<size_t>(bytesPerPixel) < pixelCount) {
    return DecodeResult::failure(
        strFormat("damaged Targa file: the pixel data ends early at offset %zu", data.size()));
  }

  // A run packet (one byte and one pixel) stands for at most 128 pixels: a file too short to hold the
  // picture even so is refused before the picture is allocated.
  if (imageType == 10 &&
      (data.size() - position) / static_cast<size_t>(1 + bytesPerPixel) * 128 < pixelCount) {
    return DecodeResult::failure(
        strFormat("damaged Targa file: %zu bytes cannot hold a %dx%d picture", data.size(), width, height));
  }

  DecodeResult result;
  result.bitmap = Bitmap(width, height);
  PixelPlacer placer(result.bitmap, descriptor);
  size_t written = 0;
  if (imageType == 2) {
    for (; written < pixelCount; ++written, position += static_cast<size_t>(bytesPerPixel)) {
      placer.put(readPixel(bytes + position, bytesPerPixel));
    }
  } else {
    while (written < pixelCount) {
      if (position >= data.size()) {
        return DecodeResult::failure(
            strFormat("damaged Targa file: run-length data ends early at offset %zu", position));
      }
      const size_t packetOffset = position;
      const int packet = bytes[position++];
      const size_t count = static_cast<size_t>(packet & 127) + 1;
      const bool repeat = (packet & 128) != 0;
      if (count > pixelCount - written) {
        return DecodeResult::failure(
            strFormat("damaged Targa file: a run at offset %zu passes the last pixel", packetOffset));
      }
      const size_t needed =
          repeat ? static_cast<size_t>(bytesPerPixel) : count * static_cast<size_t>(bytesPerPixel);
      if (data.size() - position < needed) {
        return DecodeResult::failure(
            strFormat("damaged Targa file: run-length data ends early at offset %zu", data.size()));
      }
      if (repeat) {
        const uint32_t pixel = readPixel(bytes + position, bytesPerPixel);
        for (size_t i = 0; i < count; ++i) placer.put(pixel);
        written += count;
      } else {
        for (size_t i = 0; i < count; ++i) {
          placer.put(readPixel(bytes + position + i * static_cast<size_t>(bytesPerPixel), bytesPerPixel));
        }
        written += count;
      }
      position += needed;
    }
  }

  return result;
}

}  // namespace lu

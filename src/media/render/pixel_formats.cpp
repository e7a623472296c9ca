// Stored pixel formats of image records (see pixel_formats.h).
#include "media/render/pixel_formats.h"

#include <cstddef>

#include "base/bitmap.h"

namespace lu {

namespace {

// Widens a channel of `bits` bits to 0..255 with rounding.
constexpr uint32_t widen(uint32_t value, int bits) {
  // Scales 0..max to 0..255, rounding to nearest; e.g. 3 bits, value 5: (5*255 + 3) / 7 = 182, and
  // 7 gives 255.
  const uint32_t max = (1u << bits) - 1u;
  return (value * 255u + max / 2u) / max;
}

// Red is bits 7-5, green 4-2, blue 1-0.
uint32_t fromR3G3B2(uint32_t v, uint32_t alpha) {
  return makeColor(static_cast<uint8_t>(widen((v >> 5) & 7u, 3)),
                   static_cast<uint8_t>(widen((v >> 2) & 7u, 3)), static_cast<uint8_t>(widen(v & 3u, 2)),
                   static_cast<uint8_t>(alpha));
}

// Red is bits 14-10, green 9-5, blue 4-0; bit 15 is left to the caller.
uint32_t from555(uint32_t v, uint32_t alpha) {
  return makeColor(static_cast<uint8_t>(widen((v >> 10) & 31u, 5)),
                   static_cast<uint8_t>(widen((v >> 5) & 31u, 5)), static_cast<uint8_t>(widen(v & 31u, 5)),
                   static_cast<uint8_t>(alpha));
}

// Red is bits 11-8, green 7-4, blue 3-0; the top nibble is left to the caller.
uint32_t from444(uint32_t v, uint32_t alpha) {
  return makeColor(static_cast<uint8_t>(widen((v >> 8) & 15u, 4)),
                   static_cast<uint8_t>(widen((v >> 4) & 15u, 4)), static_cast<uint8_t>(widen(v & 15u, 4)),
                   static_cast<uint8_t>(alpha));
}

}  // namespace

// Bytes per stored pixel; 0 marks an index the record loader rejects.
int recordPixelSize(uint8_t formatIndex) {
  switch (formatIndex) {
    case 0:
    case 10:
      return 1;
    case 1:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
      return 2;
    case 2:
    case 5:
      return 4;
    default:
      return 0;
  }
}

uint32_t recordPixelToColor(uint8_t formatIndex, const uint8_t* bytes) {
  // Only the 2-byte formats may read the second byte.
  const uint32_t v16 = recordPixelSize(formatIndex) >= 2
                           ? static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
                           : 0u;
  switch (static_cast<RecordPixelFormat>(formatIndex)) {
    case RecordPixelFormat::R3G3B2:
      return fromR3G3B2(bytes[0], 255);
    case RecordPixelFormat::R5G6B5:
      return makeColor(static_cast<uint8_t>(widen((v16 >> 11) & 31u, 5)),
                       static_cast<uint8_t>(widen((v16 >> 5) & 63u, 6)),
                       static_cast<uint8_t>(widen(v16 & 31u, 5)));
    case RecordPixelFormat::X8R8G8B8:
      return makeColor(bytes[2], bytes[1], bytes[0], 255);
    case RecordPixelFormat::X1R5G5B5:
      return from555(v16, 255);
    case RecordPixelFormat::X4R4G4B4:
      return from444(v16, 255);
    case RecordPixelFormat::A8R8G8B8:
      return makeColor(bytes[2], bytes[1], bytes[0], bytes[3]);
    case RecordPixelFormat::A1R5G5B5:
      // The top bit alone decides alpha: set gives 255, clear gives 0.
      return from555(v16, (v16 & 0x8000u) ? 255u : 0u);
    case RecordPixelFormat::A4R4G4B4:
      return from444(v16, widen((v16 >> 12) & 15u, 4));
    case RecordPixelFormat::A8R3G3B2:
      // The low byte holds the colour; the high byte is used as alpha unchanged.
      return fromR3G3B2(v16 & 0xFFu, v16 >> 8);
    case RecordPixelFormat::A8:
      // White with the stored byte as alpha.
      return makeColor(255, 255, 255, bytes[0]);
  }
  return 0;
}

}  // namespace lu

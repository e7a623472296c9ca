// The stored pixel formats of image records and their conversion to 32-bit colour in the system layout.
// Used when a font's picture is read from the resource archive; every texture on the device is RGBA8.
#pragma once

#include <cstdint>

namespace lu {

// ORDER: the format index stored in an image record (9 is not used).
enum class RecordPixelFormat : uint8_t {
  R3G3B2 = 0,
  R5G6B5 = 1,
  X8R8G8B8 = 2,
  X1R5G5B5 = 3,
  X4R4G4B4 = 4,
  A8R8G8B8 = 5,
  A1R5G5B5 = 6,
  A4R4G4B4 = 7,
  A8R3G3B2 = 8,
  A8 = 10,
};

// Bytes per pixel of a format index; 0 for an index that names no format.
int recordPixelSize(uint8_t formatIndex);

// Converts one stored pixel (`bytes` holds recordPixelSize bytes, little-endian) to the system layout.
// Formats without alpha give alpha 255; alpha-only pixels are white with their alpha, so that vertex
// colours can tint them.
uint32_t recordPixelToColor(uint8_t formatIndex, const uint8_t* bytes);

}  // namespace lu

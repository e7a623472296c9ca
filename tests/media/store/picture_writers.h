// Writers of small picture files for the media-store tests and benchmarks: PNG through libpng, JPEG through
// libjpeg, and byte-built Windows bitmaps and Targa files, so each decoder can be fed files whose content the
// test knows exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap.h"

namespace lu::testing {

// A PNG as libpng writes it. `rows` hold the packed samples exactly as PNG stores them (16-bit samples
// big-endian, low depths packed from the high bit).
struct PngSpec {
  int width = 0;
  int height = 0;
  int colorType = 0;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<uint32_t> palette;  // system colour layout; alpha goes to tRNS when any is below 255
  std::optional<uint16_t> transparentGrey;
  std::optional<uint32_t> transparentRgb;  // system layout, 8-bit samples
  std::vector<std::vector<uint8_t>> rows;
};
std::string writePng(const PngSpec& spec);
// An 8-bit RGBA PNG of `bitmap`.
std::string writePngRgba(const Bitmap& bitmap, bool interlaced = false);

// A baseline JPEG of `bitmap` (its colours; alpha is dropped), or greyscale from the red channel.
std::string writeJpeg(const Bitmap& bitmap, int quality = 95, bool greyscale = false);
// A CMYK JPEG with the Adobe marker; `inks` holds 4 bytes per pixel as stored (Adobe-inverted).
std::string writeJpegCmyk(int width, int height, const std::vector<uint8_t>& inks);

// A Windows bitmap file: file header, a 40-byte (or 12-byte core) info header, optional masks, the palette
// and `pixelData` exactly as given.
struct BmpSpec {
  int width = 0;
  int height = 0;  // negative: top-down
  int bitsPerPixel = 24;
  uint32_t compression = 0;
  bool coreHeader = false;
  std::vector<uint32_t> masks;    // written after the header (bit fields)
  std::vector<uint32_t> palette;  // system colour layout
  uint32_t colorsUsed = 0;
  std::string pixelData;
};
std::string writeBmp(const BmpSpec& spec);
// Packs rows of values (indices for depths up to 8, system colours for 24 and 32) into bitmap rows padded
// to 4 bytes, in the order given (the caller orders them bottom-up or top-down).
std::string packBmpRows(const std::vector<std::vector<uint32_t>>& rows, int bitsPerPixel);
// A 256-colour grey-scale bitmap (palette entry i is grey i) whose index bytes are `values`, bottom-up.
std::string writeGreyBmp(int width, int height, const std::vector<uint8_t>& values);

// A Targa file: 18-byte header, `id` as identification field, then `pixelData` exactly as given.
std::string writeTarga(int imageType, int width, int height, int depth, int descriptor,
                       const std::string& pixelData, const std::string& id = {});

}  // namespace lu::testing

namespace lu::testing {

// A picture whose every pixel differs from its neighbours (colour and, when asked, alpha), so a misplaced
// row, column or channel shows.
Bitmap makeTestPicture(int width, int height, bool withAlpha);

}  // namespace lu::testing

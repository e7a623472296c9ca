// Windows bitmap decoding: header parsing into a BitmapLayout, then the pixel data by depth and compression.
// All reads go through ByteReader or are checked against the data size first; run-length data that would
// write outside the picture is an error.
#include "media/store/windows_bitmap_decoder.h"

#include <bit>
#include <optional>

#include "base/byte_reader.h"
#include "base/log.h"

namespace lu {
namespace {

// These are the compression codes readLayout accepts; any other value, or a code that does not
// match the depth, is refused.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// This colour is given to palette indices past the end of the palette.
constexpr uint32_t kOpaqueBlack = makeColor(0, 0, 0);

// Each ChannelMask is one colour channel of a bit-field pixel. shift is the mask's lowest set bit
// and maximum is the mask moved down to bit 0, so extract scales the field to 0..255. Example:
// mask 0x7C00 gives shift 10 and maximum 31, and a field of 16 becomes 16*255/31 = 131.
struct ChannelMask {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t maximum = 0;

  explicit ChannelMask(uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    maximum = m >> shift;
  }
  uint8_t extract(uint32_t pixel) const {
    // A zero mask (no such channel) reads as 0. For alpha, readUncompressed then makes the picture
    // opaque.
    if (maximum == 0) return 0;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / maximum);
  }
};

// readLayout fills this from the headers, and readUncompressed and readRunLength read pixels only
// through it.
struct BitmapLayout {
  int width = 0;
  int height = 0;  // always positive; topDown says the row order
  bool topDown = false;
  int bitsPerPixel = 0;
  uint32_t compression = kRgb;
  ChannelMask red, green, blue, alpha;
  std::vector<uint32_t> palette;
  // This is the start of the pixel data, already checked against the end of the palette and the
  // data size.
  size_t pixelOffset = 0;
};

// Reads the file header, info header, masks and palette; an error text on failure.
std::string readLayout(std::string_view data, BitmapLayout& layout) {
  ByteReader reader(data);
  auto magic = reader.readBytes(2);
  if (!magic || *magic != "BM") return "not a Windows bitmap (bad signature)";
  // This skips the file size and the two reserved fields of the 14-byte file header.
  reader.skip(8);
  auto pixelOffset = reader.readUint32();
  auto headerSize = reader.readUint32();
  if (!pixelOffset || !headerSize) return "damaged bitmap: the header is incomplete";
  // A 12-byte header is the core header: 16-bit unsigned sizes, no compression field, and
  // three-byte palette entries.
  const bool core = *headerSize == 12;
  // Any other header of 40 bytes or more is read as its first 40 bytes plus masks.
  if (!core && *headerSize < 40) return strFormat("damaged bitmap: unknown info header size %u", *headerSize);

  // These are long long so that negating the most negative 32-bit height below cannot overflow.
  long long width = 0, height = 0;
  uint32_t compression = kRgb, colorsUsed = 0;
  std::optional<uint16_t> bitsPerPixel;
  if (core) {
    auto w = reader.readUint16(), h = reader.readUint16();
    reader.skip(2);
    bitsPerPixel = reader.readUint16();
    if (!w || !h || !bitsPerPixel) return "damaged bitmap: the header is incomplete";
    width = *w;
    height = *h;
  } else {
    // The info header holds, in order: width, signed height, planes, depth and compression. Image
    // size and the two resolutions are skipped, then colours used is read.
    auto w = reader.readInt32(), h = reader.readInt32();
    reader.skip(2);
    bitsPerPixel = reader.readUint16();
    auto c = reader.readUint32();
    reader.skip(12);
    auto used = reader.readUint32();
    if (!w || !h || !bitsPerPixel || !c || !used) return "damaged bitmap: the header is incomplete";
    width = *w;
    height = *h;
    compression = *c;
    colorsUsed = *used;
  }
  // A negative height marks top-down rows: -100 gives height 100 with topDown set.
  layout.topDown = height < 0;
  if (height < 0) height = -height;
  if (std::string sizeError = checkPictureSize(width, height); !sizeError.empty())
    return "bitmap: " + sizeError;
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  layout.bitsPerPixel = *bitsPerPixel;
  layout.compression = compression;

  const int bpp = layout.bitsPerPixel;
  const bool depthKnown = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
  // Core headers cannot describe 16- or 32-bit pixels, which need masks.
  if (!depthKnown || (core && (bpp == 16 || bpp == 32))) {
    return strFormat("unsupported bitmap: %d bits per pixel", bpp);
  }
  // RLE8 is allowed only with 8 bits, RLE4 only with 4, and bit fields only with 16 or 32.
  // Uncompressed data is allowed with any known depth.
  const bool compressionFits =
      compression == kRgb || (compression == kRle8 && bpp == 8) || (compression == kRle4 && bpp == 4) ||
      ((compression == kBitFields || compression == kAlphaBitFields) && (bpp == 16 || bpp == 32));
  if (!compressionFits) {
    return strFormat("unsupported bitmap: compression %u with %d bits per pixel", compression, bpp);
  }
  if (layout.topDown && (compression == kRle8 || compression == kRle4)) {
    return "damaged bitmap: run-length data cannot be stored top-down";
  }

  // Masks: inside the later headers (52 bytes and up), or right after a 40-byte header.
  const size_t headerEnd = 14 + static_cast<size_t>(*headerSize);
  size_t afterMasks = headerEnd;
  if (compression == kBitFields || compression == kAlphaBitFields) {
    ByteReader masks(data);
    // Headers of 52 bytes and up hold the masks at file offset 54, right after the first 40 header
    // bytes. A 40-byte header is followed by them, so only then does afterMasks move past them.
    const bool inside = *headerSize >= 52;
    masks.skip(inside ? 14 + 40 : headerEnd);
    auto r = masks.readUint32(), g = masks.readUint32(), b = masks.readUint32();
    if (!r || !g || !b) return "damaged bitmap: the colour masks are cut off";
    layout.red = ChannelMask(*r);
    layout.green = ChannelMask(*g);
    layout.blue = ChannelMask(*b);
    // An alpha mask is read from headers of 56 bytes and up, or after a 40-byte header only for
    // compression 6.
    const bool hasAlpha = inside ? *headerSize >= 56 : compression == kAlphaBitFields;
    if (hasAlpha) {
      auto a = masks.readUint32();
      if (!a) return "damaged bitmap: the alpha mask is cut off";
      layout.alpha = ChannelMask(*a);
    }
    if (!inside) afterMasks = masks.position();
  } else if (bpp == 16) {
    layout.red = ChannelMask(0x7C00);
    layout.green = ChannelMask(0x03E0);
    layout.blue = ChannelMask(0x001F);
  } else if (bpp == 32) {
    layout.red = ChannelMask(0x00FF0000);
    layout.green = ChannelMask(0x0000FF00);
    layout.blue = ChannelMask(0x000000FF);
    layout.alpha = ChannelMask(0xFF000000);
  }

  if (bpp <= 8) {
    // A depth of n bits allows 2^n entries: 16 for 4 bits, 256 for 8.
    const uint32_t maximum = 1u << bpp;
    uint32_t count = colorsUsed == 0 || colorsUsed > maximum ? maximum : colorsUsed;
    const size_t entrySize = core ? 3 : 4;
    // Writers often store fewer entries than the depth allows; the pixel offset says where they end.
    if (*pixelOffset > afterMasks && *pixelOffset <= data.size()) {
      const size_t room = (*pixelOffset - afterMasks) / entrySize;
      if (room < count) count = static_cast<uint32_t>(room);
    }
    ByteReader entries(data);
    // skip fails when afterMasks lies past the end of the data.
    if (!entries.skip(afterMasks)) return "damaged bitmap: the palette is cut off";
    for (uint32_t i = 0; i < count; ++i) {
      auto entry = entries.readBytes(entrySize);
      if (!entry)
        return strFormat("damaged bitmap: the palette is cut off at offset %zu", entries.position());
      const auto* e = reinterpret_cast<const unsigned char*>(entry->data());
      layout.palette.push_back(makeColor(e[2], e[1], e[0]));
    }
    // From here afterMasks marks the end of the palette.
    afterMasks = entries.position();
  }
  // A zero or impossible pixel offset is taken to mean "right after the palette".
  layout.pixelOffset = *pixelOffset >= afterMasks && *pixelOffset < data.size() ? *pixelOffset : afterMasks;
  return {};
}

// The decoded indices of a palette picture (one byte per pixel, rows from the top) or, for higher depths,
// the finished colours.
struct DecodedPixels {
  Bitmap colors;
  std::vector<uint8_t> indices;
  std::string error;
  std::string warning;
};

// Each stored row is padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes, stored
// in 12.
size_t rowStride(const BitmapLayout& layout) {
  return (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.bitsPerPixel) + 31) / 32 * 4;
}

// Bottom-up files store the picture's last row first.
int pictureRow(const BitmapLayout& layout, int storedRow) {
  return layout.topDown ? storedRow : layout.height - 1 - storedRow;
}

// Uncompressed data; the last row may lack its padding.
std::string readUncompressed(std::string_view data, const BitmapLayout& layout, DecodedPixels& out) {
  const size_t stride = rowStride(layout);
  // Only the last row is measured without padding: 2 rows of 3 pixels at 24 bits need 12 + 9 = 21
  // bytes.
  const size_t lastRow =
      (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.bitsPerPixel) + 7) / 8;
  const size_t needed = stride * static_cast<size_t>(layout.height - 1) + lastRow;
  if (data.size() - layout.pixelOffset < needed) {
    return strFormat(
        "damaged bitmap: the pixel data ends early at offset %zu (%zu bytes needed from offset %zu)",
        data.size(), needed, layout.pixelOffset);
  }
  const auto* base = reinterpret_cast<const unsigned char*>(data.data()) + layout.pixelOffset;
  const int bpp = layout.bitsPerPixel;
  if (bpp <= 8)
    out.indices.resize(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
  else
    out.colors = Bitmap(layout.width, layout.height);

  for (int stored = 0; stored < layout.height; ++stored) {
    const unsigned char* row = base + static_cast<size_t>(stored) * stride;
    const int y = pictureRow(layout, stored);
    for (int x = 0; x < layout.width; ++x) {
      const auto ux = static_cast<size_t>(x);
      if (bpp <= 8) {
        // Sub-byte pixels are packed from the high bits. At 4 bits, x = 0 is the high nibble
        // (shift 4) and x = 1 the low one (shift 0); at 1 bit, x = 3 uses shift 4.
        const size_t bit = ux * static_cast<size_t>(bpp);
        const int shift = 8 - bpp - static_cast<int>(bit % 8);
        const auto index = static_cast<uint8_t>((row[bit / 8] >> shift) & ((1 << bpp) - 1));
        out.indices[static_cast<size_t>(y) * static_cast<size_t>(layout.width) + ux] = index;
      } else if (bpp == 24) {
        const unsigned char* p = row + ux * 3;
        out.colors.at(x, y) = makeColor(p[2], p[1], p[0]);
      } else {
        const unsigned char* p = row + ux * static_cast<size_t>(bpp / 8);
        // 16-bit values are two little-endian bytes and 32-bit ones are four. The masks then pick
        // out the channels.
        const uint32_t value = bpp == 16 ? static_cast<uint32_t>(p[0] | (p[1] << 8))
                                         : static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                                               (static_cast<uint32_t>(p[3]) << 24);
        out.colors.at(x, y) = makeColor(layout.red.extract(value), layout.green.extract(value),
                                        layout.blue.extract(value), layout.alpha.extract(value));
      }
    }
  }
  // Most 32-bit bitmaps leave the fourth byte zero: such pictures are opaque, not invisible.
  if (bpp == 16 || bpp == 32) {
    bool anyAlpha = false;
    for (uint32_t pixel : out.colors.pixels) anyAlpha = anyAlpha || colorAlpha(pixel) != 0;
    // Pixels are also forced opaque when there is no alpha mask, because extract gives alpha 0
    // then.
    if (!anyAlpha || layout.alpha.mask == 0) {
      for (uint32_t& pixel : out.colors.pixels) pixel |= 0xFF000000u;
    }
  }
  return {};
}

// RLE8 and RLE4 data: runs, absolute runs, end of line, delta and end of bitmap. Pixels not written keep
// index 0.
std::string readRunLength(std::string_view data, const BitmapLayout& layout, DecodedPixels& out) {
  const bool four = layout.compression == kRle4;
  const auto width = static_cast<size_t>(layout.width);
  out.indices.assign(width * static_cast<size_t>(layout.height), 0);
  ByteReader reader(data);
  reader.skip(layout.pixelOffset);
  size_t x = 0;
  int stored = 0;
  // put refuses a pixel past the end of its row or below the last row. The caller reports that as
  // an overrun.
  auto put = [&](uint8_t index) -> bool {
    if (x >= width || stored >= layout.height) return false;
    out.indices[static_cast<size_t>(pictureRow(layout, stored)) * width + x++] = index;
    return true;
  };
  const std::string overrun = "damaged bitmap: run-length data at offset %zu runs past the picture";
  while (true) {
    const size_t at = reader.position();
    auto count = reader.readUint8(), value = reader.readUint8();
    if (!count || !value) return strFormat("damaged bitmap: run-length data ends early at offset %zu", at);
    // An encoded run gives count pixels of one index, alternating high and low nibble for RLE4. So
    // count 5 with byte 0x12 gives 1, 2, 1, 2, 1.
    if (*count > 0) {
      for (int i = 0; i < *count; ++i) {
        const uint8_t index = four ? static_cast<uint8_t>(i % 2 == 0 ? *value >> 4 : *value & 15) : *value;
        if (!put(index)) return strFormat(overrun.c_str(), at);
      }
    } else if (*value == 0) {
      x = 0;
      ++stored;
    } else if (*value == 1) {
      return {};
    } else if (*value == 2) {
      auto dx = reader.readUint8(), dy = reader.readUint8();
      if (!dx || !dy) return strFormat("damaged bitmap: run-length data ends early at offset %zu", at);
      x += *dx;
      stored += *dy;
      if (x > width || stored > layout.height) return strFormat(overrun.c_str(), at);
    } else {
      const size_t pixels = *value;
      const size_t bytes = four ? (pixels + 1) / 2 : pixels;
      auto literal = reader.readBytes(bytes + (bytes % 2));  // absolute runs are padded to 16 bits
      if (!literal) return strFormat("damaged bitmap: run-length data ends early at offset %zu", at);
      for (size_t i = 0; i < pixels; ++i) {
        const auto byte = static_cast<uint8_t>((*literal)[four ? i / 2 : i]);
        const uint8_t index = four ? static_cast<uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 15) : byte;
        if (!put(index)) return strFormat(overrun.c_str(), at);
      }
    }
  }
}

// Both public decoders use this. It reads the headers, then the pixels, then, for 8 bits or fewer,
// looks up colours in the palette.
DecodedPixels decodePixels(std::string_view data) {
  DecodedPixels out;
  BitmapLayout layout;
  out.error = readLayout(data, layout);
  if (!out.error.empty()) return out;
  const bool runLength = layout.compression == kRle8 || layout.compression == kRle4;
  out.error = runLength ? readRunLength(data, layout, out) : readUncompressed(data, layout, out);
  // Above 8 bits, readUncompressed has already made the finished colours.
  if (!out.error.empty() || layout.bitsPerPixel > 8) return out;

  out.colors = Bitmap(layout.width, layout.height);
  size_t outside = 0;
  // Indices the palette lacks are drawn black and counted for a single warning.
  for (size_t i = 0; i < out.indices.size(); ++i) {
    const uint8_t index = out.indices[i];
    if (index < layout.palette.size()) {
      out.colors.pixels[i] = layout.palette[index];
    } else {
      out.colors.pixels[i] = kOpaqueBlack;
      ++outside;
    }
  }
  if (outside > 0) {
    out.warning = strFormat("damaged bitmap: %zu pixels use colours past the %zu-entry palette (drawn black)",
                            outside, layout.palette.size());
  }
  // Only 8-bit pictures keep their indices, which decodeWindowsBitmapAlpha uses directly as alpha
  // values.
  if (layout.bitsPerPixel != 8) out.indices.clear();
  return out;
}

}  // namespace

// A bad palette index gives a picture with a warning, not a failure.
DecodeResult decodeWindowsBitmap(std::string_view data) {
  DecodedPixels pixels = decodePixels(data);
  if (!pixels.error.empty()) return DecodeResult::failure(pixels.error);
  DecodeResult result;
  result.bitmap = std::move(pixels.colors);
  result.warning = std::move(pixels.warning);
  return result;
}

// 8-bit pictures give their raw palette indices as alpha, ignoring the palette. Every other depth
// gives the average of red, green and blue, e.g. (200 + 100 + 0) / 3 = 100.
AlphaPlane decodeWindowsBitmapAlpha(std::string_view data) {
  DecodedPixels pixels = decodePixels(data);
  AlphaPlane plane;
  if (!pixels.error.empty()) {
    plane.error = pixels.error;
    return plane;
  }
  plane.width = pixels.colors.width;
  plane.height = pixels.colors.height;
  if (!pixels.indices.empty()) {
    plane.values = std::move(pixels.indices);
    return plane;
  }
  plane.values.reserve(pixels.colors.pixels.size());
  for (uint32_t c : pixels.colors.pixels) {
    plane.values.push_back(static_cast<uint8_t>((colorRed(c) + colorGreen(c) + colorBlue(c)) / 3));
  }
  return plane;
}

}  // namespace lu

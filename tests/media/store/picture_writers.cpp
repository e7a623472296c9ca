// Test-side picture writers; see picture_writers.h.
#include "picture_writers.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include "base/byte_reader.h"

namespace lu::testing {
namespace {

// libpng write callback: png_get_io_ptr hands back the std::string that writePng passed to
// png_set_write_fn, so each chunk libpng emits is appended to it in order.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// The output lives in a string with nothing buffered outside it, so a flush has nothing to do.
void flushNothing(png_structp) {}

}  // namespace

// The vectors are declared before setjmp so they already exist wherever the error jump lands, and
// the thrown exception destroys them normally.
std::string writePng(const PngSpec& spec) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_color> colors;
  std::vector<png_byte> alphas;
  std::vector<png_bytep> rowPointers;
  // libpng reports errors by jumping back here; the write struct is freed and the error becomes an
  // exception, so a bad spec fails the test instead of ending it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the test picture");
  }
  png_set_write_fn(png, &out, appendToString, flushNothing);
  // The header is taken from the spec as given: spec.rows must already match the width, bit depth
  // and colour type, because they are written unchanged.
  png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width), static_cast<png_uint_32>(spec.height),
               spec.bitDepth, spec.colorType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Each palette colour splits into an RGB entry for PLTE and an alpha byte. The alpha bytes reach
  // tRNS only when one is below 255, so an all-opaque palette writes no tRNS chunk.
  if (!spec.palette.empty()) {
    bool anyAlpha = false;
    for (uint32_t c : spec.palette) {
      colors.push_back(png_color{colorRed(c), colorGreen(c), colorBlue(c)});
      alphas.push_back(colorAlpha(c));
      anyAlpha = anyAlpha || colorAlpha(c) != 255;
    }
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    if (anyAlpha) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  png_color_16 transparent{};
  // A transparent grey takes precedence over a transparent RGB key when both are set; either
  // becomes a single-colour tRNS entry.
  if (spec.transparentGrey) {
    transparent.gray = *spec.transparentGrey;
    png_set_tRNS(png, info, nullptr, 0, &transparent);
  } else if (spec.transparentRgb) {
    transparent.red = colorRed(*spec.transparentRgb);
    transparent.green = colorGreen(*spec.transparentRgb);
    transparent.blue = colorBlue(*spec.transparentRgb);
    png_set_tRNS(png, info, nullptr, 0, &transparent);
  }
  // The info chunks must be written before any row.
  png_write_info(png, info);
  // libpng takes non-const row pointers, hence the const_cast over the spec's rows.
  for (const auto& row : spec.rows) rowPointers.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, rowPointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Every pixel is unpacked into the R, G, B, A byte order PNG stores, whatever the system colour
// layout, at the default bit depth of 8.
std::string writePngRgba(const Bitmap& bitmap, bool interlaced) {
  PngSpec spec;
  spec.width = bitmap.width;
  spec.height = bitmap.height;
  spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  spec.interlaced = interlaced;
  for (int y = 0; y < bitmap.height; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < bitmap.width; ++x) {
      const uint32_t c = bitmap.at(x, y);
      row.insert(row.end(), {colorRed(c), colorGreen(c), colorBlue(c), colorAlpha(c)});
    }
    spec.rows.push_back(std::move(row));
  }
  return writePng(spec);
}

namespace {

// The libjpeg error manager comes first, so the info->err pointer can be cast back to the whole
// struct to reach the jump buffer.
struct JpegWriteError {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which would end the process, with a jump back into
// compressJpeg.
[[noreturn]] void onJpegWriteError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegWriteError*>(info->err)->jump, 1);
}

// Compresses `samples` (components bytes per pixel) with `space` into a JPEG held in memory.
std::string compressJpeg(int width, int height, int components, J_COLOR_SPACE space,
                         const std::vector<uint8_t>& samples, int quality) {
  jpeg_compress_struct info{};
  JpegWriteError errors;
  // jpeg_mem_dest allocates this buffer; it is released with free on both the success and the
  // error path.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onJpegWriteError;
  // On a libjpeg error, the compressor and any partial buffer are freed before throwing.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    throw std::runtime_error("libjpeg could not write the test picture");
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  // in_color_space must be set before jpeg_set_defaults, which picks the output colour space from
  // it; for CMYK that also writes the Adobe marker.
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  // TRUE forces baseline-compatible quantisation tables.
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // next_scanline advances by one per written row. Row r starts at byte r·width·components, e.g.
  // RGB width 4, row 2 starts at byte 24.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data()) + static_cast<size_t>(info.next_scanline) *
                                                              static_cast<size_t>(width) *
                                                              static_cast<size_t>(components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // After jpeg_finish_compress, buffer and size hold the whole file.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

}  // namespace

// Greyscale keeps only the red channel. Alpha is dropped in both modes.
std::string writeJpeg(const Bitmap& bitmap, int quality, bool greyscale) {
  std::vector<uint8_t> samples;
  for (uint32_t c : bitmap.pixels) {
    if (greyscale)
      samples.push_back(colorRed(c));
    else
      samples.insert(samples.end(), {colorRed(c), colorGreen(c), colorBlue(c)});
  }
  return compressJpeg(bitmap.width, bitmap.height, greyscale ? 1 : 3, greyscale ? JCS_GRAYSCALE : JCS_RGB,
                      samples, quality);
}

// Quality 100 keeps the decoded inks as close to the given bytes as JPEG allows.
std::string writeJpegCmyk(int width, int height, const std::vector<uint8_t>& inks) {
  return compressJpeg(width, height, 4, JCS_CMYK, inks, 100);
}

// With a 40-byte header, no masks and 256 palette entries, pixels start at 14 + 40 + 0 + 1024 =
// 1078.
std::string writeBmp(const BmpSpec& spec) {
  const uint32_t headerSize = spec.coreHeader ? 12 : 40;
  const uint32_t paletteSize = static_cast<uint32_t>(spec.palette.size()) * (spec.coreHeader ? 3 : 4);
  const uint32_t pixelOffset = 14 + headerSize + static_cast<uint32_t>(spec.masks.size()) * 4 + paletteSize;
  ByteWriter w;
  w.writeBytes("BM");
  // File size field: everything before the pixels plus the pixel bytes.
  w.writeUint32(pixelOffset + static_cast<uint32_t>(spec.pixelData.size()));
  w.writeUint32(0);
  w.writeUint32(pixelOffset);
  w.writeUint32(headerSize);
  // The 12-byte core header has 16-bit width and height and ends after the bit count, with no
  // compression or size fields.
  if (spec.coreHeader) {
    w.writeUint16(static_cast<uint16_t>(spec.width));
    w.writeUint16(static_cast<uint16_t>(spec.height));
    w.writeUint16(1);
    w.writeUint16(static_cast<uint16_t>(spec.bitsPerPixel));
  } else {
    w.writeInt32(spec.width);
    w.writeInt32(spec.height);
    w.writeUint16(1);
    w.writeUint16(static_cast<uint16_t>(spec.bitsPerPixel));
    w.writeUint32(spec.compression);
    w.writeUint32(static_cast<uint32_t>(spec.pixelData.size()));
    // 2835 pixels per metre, about 72 dpi, horizontally and vertically.
    w.writeInt32(2835);
    w.writeInt32(2835);
    w.writeUint32(spec.colorsUsed);
    w.writeUint32(0);
  }
  for (uint32_t mask : spec.masks) w.writeUint32(mask);
  // Palette entries are stored blue, green, red; only the 40-byte header adds a fourth, reserved
  // byte.
  for (uint32_t c : spec.palette) {
    w.writeUint8(colorBlue(c));
    w.writeUint8(colorGreen(c));
    w.writeUint8(colorRed(c));
    if (!spec.coreHeader) w.writeUint8(0);
  }
  w.writeBytes(spec.pixelData);
  return w.take();
}

// Each row is padded to a multiple of 4 bytes, e.g. 3 pixels at 8 bits take 3 bytes plus one zero.
std::string packBmpRows(const std::vector<std::vector<uint32_t>>& rows, int bitsPerPixel) {
  std::string out;
  for (const auto& row : rows) {
    std::string packed;
    // Low depths pack from the high bit. At 4 bits, perByte is 2: pixel 0 shifts by 4 and pixel 1
    // by 0. Values are masked to the depth first.
    if (bitsPerPixel <= 8) {
      const int perByte = 8 / bitsPerPixel;
      packed.assign((row.size() + static_cast<size_t>(perByte) - 1) / static_cast<size_t>(perByte), '\0');
      for (size_t x = 0; x < row.size(); ++x) {
        const int shift = 8 - bitsPerPixel * (static_cast<int>(x % static_cast<size_t>(perByte)) + 1);
        packed[x / static_cast<size_t>(perByte)] =
            static_cast<char>(static_cast<unsigned char>(packed[x / static_cast<size_t>(perByte)]) |
                              ((row[x] & ((1u << bitsPerPixel) - 1)) << shift));
      }
    } else {
      // Above 8 bits each pixel is stored blue, green, red, and at 32 bits alpha follows as a
      // fourth byte.
      for (uint32_t c : row) {
        packed.push_back(static_cast<char>(colorBlue(c)));
        packed.push_back(static_cast<char>(colorGreen(c)));
        packed.push_back(static_cast<char>(colorRed(c)));
        if (bitsPerPixel == 32) packed.push_back(static_cast<char>(colorAlpha(c)));
      }
    }
    while (packed.size() % 4 != 0) packed.push_back('\0');
    out += packed;
  }
  return out;
}

std::string writeGreyBmp(int width, int height, const std::vector<uint8_t>& values) {
  BmpSpec spec;
  spec.width = width;
  spec.height = height;
  spec.bitsPerPixel = 8;
  for (uint32_t i = 0; i < 256; ++i)
    spec.palette.push_back(
        makeColor(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)));
  std::vector<std::vector<uint32_t>> rows;
  // Rows are emitted from the last to the first, so the file's first row is the bottom row, as a
  // positive height requires. `values` is read top-down and row-major, so it needs width·height
  // entries.
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint32_t> row;
    for (int x = 0; x < width; ++x) row.push_back(values[static_cast<size_t>(y * width + x)]);
    rows.push_back(std::move(row));
  }
  spec.pixelData = packBmpRows(rows, 8);
  return writeBmp(spec);
}

// The 18-byte header holds: the id length, colour-map type 0, the image type, five zero colour-map
// bytes, x and y origins 0, width, height, depth and descriptor.
std::string writeTarga(int imageType, int width, int height, int depth, int descriptor,
                       const std::string& pixelData, const std::string& id) {
  ByteWriter w;
  w.writeUint8(static_cast<uint8_t>(id.size()));
  w.writeUint8(0);
  w.writeUint8(static_cast<uint8_t>(imageType));
  w.writeBytes(std::string(5, '\0'));
  w.writeUint16(0);
  w.writeUint16(0);
  w.writeUint16(static_cast<uint16_t>(width));
  w.writeUint16(static_cast<uint16_t>(height));
  w.writeUint8(static_cast<uint8_t>(depth));
  w.writeUint8(static_cast<uint8_t>(descriptor));
  w.writeBytes(id);
  w.writeBytes(pixelData);
  return w.take();
}

}  // namespace lu::testing

namespace lu::testing {

// Each channel is a different combination of x and y, wrapped to a byte. For example, pixel (1,0)
// has red 37, green 7, blue 129, and alpha 20 when withAlpha is set.
Bitmap makeTestPicture(int width, int height, bool withAlpha) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.at(x, y) = makeColor(static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(y * 53 + 7),
                                   static_cast<uint8_t>((x ^ y) * 29 + 100),
                                   withAlpha ? static_cast<uint8_t>(x * 17 + y * 41 + 3) : 255);
    }
  }
  return picture;
}

}  // namespace lu::testing

// PNG decoding. libpng reports errors by longjmp; every C++ object that lives across the setjmp is
// constructed before it, so the jump skips no destructor, and the libpng structures are freed on both paths.
#include "media/store/png_decoder.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/log.h"

namespace lu {
namespace {

static_assert(std::endian::native == std::endian::little,
              "RGBA bytes are read straight into 32-bit pixels with red in the low byte");

struct PngSession {
  std::string_view data;
  size_t position = 0;
  char error[256] = {};
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
  if (session->data.size() - session->position < length) png_error(png, "the file ends early");
  std::memcpy(out, session->data.data() + session->position, length);
  session->position += length;
}

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
  std::snprintf(session->error, sizeof session->error, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {
  // Ancillary-chunk complaints (colour profiles and the like) do not affect the picture.
}

}  // namespace

DecodeResult decodePng(std::string_view data) {
  if (data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8) != 0) {
    return DecodeResult::failure("not a PNG file (bad signature)");
  }
  DecodeResult result;
  std::vector<png_bytep> rows;
  std::string sizeError;
  PngSession session;
  session.data = data;

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onPngError, onPngWarning);
  if (!png) return DecodeResult::failure("libpng could not start");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return DecodeResult::failure("libpng could not start");
  }

  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    result.bitmap = Bitmap();
    result.error = strFormat("damaged PNG data: %s", session.error);
    return result;
  }

  png_set_read_fn(png, &session, readFromMemory);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(png, 64u * 1024u * 1024u);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  sizeError = checkPictureSize(width, height);
  if (!sizeError.empty()) {
    png_destroy_read_struct(&png, &info, nullptr);
    return DecodeResult::failure(sizeError);
  }

  // Everything becomes 8-bit RGBA: palettes and low grey depths expand, tRNS becomes alpha, 16-bit
  // samples are scaled down, grey is copied into all three colours, and opaque pictures get alpha 255.
  const int colorType = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_error(png, "unexpected row layout after conversion");
  }

  result.bitmap = Bitmap(static_cast<int>(width), static_cast<int>(height));
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(result.bitmap.pixels.data() + static_cast<size_t>(y) * width);
  }
  png_read_image(png, rows.data());
  // The chunks after the pixels carry nothing the player uses; a file cut off after its last pixel row
  // still shows whole.
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace lu

// JPEG decoding. libjpeg reports fatal errors through error_exit, which here longjmps back; the C++ objects
// that live across the setjmp are all constructed before it, so the jump skips no destructor.
#include "media/store/jpeg_decoder.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <vector>

#include "base/log.h"

namespace lu {
namespace {

struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  char firstWarning[JMSG_LENGTH_MAX] = {};
  bool endedEarly = false;
};

[[noreturn]] void onJpegError(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  manager->base.format_message(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void onJpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  if (info->err->msg_code == JWRN_JPEG_EOF) manager->endedEarly = true;
  if (manager->firstWarning[0] == '\0') manager->base.format_message(info, manager->firstWarning);
  ++manager->base.num_warnings;
}

// One row of CMYK samples to RGBA. Adobe writers store the inks inverted (0 = full ink), which is the
// common case; plain CMYK is inverted first so both end up the same way.
void cmykRowToRgba(const JSAMPLE* in, uint32_t* out, JDIMENSION width, bool adobeInverted) {
  for (JDIMENSION x = 0; x < width; ++x) {
    int c = in[x * 4], m = in[x * 4 + 1], y = in[x * 4 + 2], k = in[x * 4 + 3];
    if (!adobeInverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[x] = makeColor(static_cast<uint8_t>(c * k / 255), static_cast<uint8_t>(m * k / 255),
                       static_cast<uint8_t>(y * k / 255));
  }
}

}  // namespace

DecodeResult decodeJpeg(std::string_view data) {
  if (data.size() < 3 || static_cast<unsigned char>(data[0]) != 0xFF ||
      static_cast<unsigned char>(data[1]) != 0xD8) {
    return DecodeResult::failure("not a JPEG file (bad signature)");
  }
  DecodeResult result;
  std::vector<JSAMPLE> cmykRow;
  std::string sizeError;
  jpeg_decompress_struct info{};
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onJpegError;
  errors.base.emit_message = onJpegMessage;

  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    result.bitmap = Bitmap();
    result.error = strFormat("damaged JPEG data: %s", errors.message);
    return result;
  }

  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);

  sizeError = checkPictureSize(info.image_width, info.image_height);
  if (!sizeError.empty()) {
    jpeg_destroy_decompress(&info);
    return DecodeResult::failure(sizeError);
  }

  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&info);

  const JDIMENSION width = info.output_width;
  result.bitmap = Bitmap(static_cast<int>(width), static_cast<int>(info.output_height));
  if (cmyk) cmykRow.resize(static_cast<size_t>(width) * 4);
  while (info.output_scanline < info.output_height) {
    uint32_t* target = result.bitmap.pixels.data() + static_cast<size_t>(info.output_scanline) * width;
    JSAMPROW row = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(target);
    jpeg_read_scanlines(&info, &row, 1);
    if (cmyk) cmykRowToRgba(cmykRow.data(), target, width, info.saw_Adobe_marker);
    if (errors.endedEarly) break;
  }

  if (errors.endedEarly) {
    jpeg_destroy_decompress(&info);
    return DecodeResult::failure("damaged JPEG data: the file ends early");
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (errors.base.num_warnings > 0) result.warning = strFormat("damaged JPEG data: %s", errors.firstWarning);
  return result;
}

}  // namespace lu

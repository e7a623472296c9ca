// Decoder dispatch by extension.
#include "media/store/picture_decoder.h"

#include "media/store/jpeg_decoder.h"
#include "media/store/picture_name.h"
#include "media/store/png_decoder.h"
#include "media/store/targa_decoder.h"
#include "media/store/windows_bitmap_decoder.h"

namespace lu {

DecodeResult decodePicture(std::string_view name, std::string_view data) {
  // Unknown extensions are classed as WindowsBitmap by pictureKind. Returning after the switch
  // also gives a result for any kind the switch does not list.
  switch (pictureKind(name)) {
    case PictureKind::Targa:
      return decodeTarga(data);
    case PictureKind::Jpeg:
      return decodeJpeg(data);
    case PictureKind::Png:
      return decodePng(data);
    case PictureKind::WindowsBitmap:
      break;
  }
  return decodeWindowsBitmap(data);
}

}  // namespace lu

// The companion-alpha rules. The bitmap's alpha is its raw 8-bit data (decodeWindowsBitmapAlpha); the colour
// companion is always a ".jpg" in the same folder, found on disk or in the archive like the picture itself.
#include "media/store/companion_alpha.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/log.h"
#include "base/text_encoding.h"
#include "media/store/jpeg_decoder.h"
#include "media/store/picture_files.h"
#include "media/store/picture_name.h"

namespace lu {
namespace {

// The decoded JPEG `name`, or nullopt (logged) when it cannot be read or decoded.
std::optional<Bitmap> readColourCompanion(const std::string& name, const PictureFiles& files) {
  auto data = files.read(name);
  if (!data) return std::nullopt;
  DecodeResult decoded = decodeJpeg(*data);
  if (!decoded.ok()) {
    logWarning(strFormat("companion picture %s: %s", name.c_str(), decoded.error.c_str()));
    return std::nullopt;
  }
  return std::move(decoded.bitmap);
}

}  // namespace

// A size mismatch is logged but not refused: only the common area gets the plane's alpha, and the
// rest of the result keeps whatever alpha `colour` already had.
Bitmap combineColourAndAlpha(const Bitmap& colour, const AlphaPlane& alpha, std::string_view what) {
  Bitmap result = colour;
  if (alpha.width != colour.width || alpha.height != colour.height) {
    logWarning(strFormat(
        "%.*s: the colour picture is %dx%d but its alpha is %dx%d; only the common part gets alpha",
        static_cast<int>(what.size()), what.data(), colour.width, colour.height, alpha.width, alpha.height));
  }
  const int width = std::min(colour.width, alpha.width);
  const int height = std::min(colour.height, alpha.height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The plane is indexed with its own width as the row stride. For a 4x3 colour and a 2x5
      // alpha, only x < 2 and y < 3 are written, each from values[y*2 + x].
      const uint8_t a =
          alpha.values[static_cast<size_t>(y) * static_cast<size_t>(alpha.width) + static_cast<size_t>(x)];
      uint32_t& pixel = result.at(x, y);
      // Only the top byte changes; the low 24 bits keep the colour picture's channels.
      pixel = (pixel & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24);
    }
  }
  return result;
}

void convertAlphaToGrey(Bitmap& picture) {
  for (uint32_t& pixel : picture.pixels) {
    const uint32_t a = colorAlpha(pixel);
    pixel = a | (a << 8) | (a << 16) | (a << 24);
  }
}

void applyCompanionAlpha(Bitmap& picture, std::string_view name, std::string_view pictureData,
                         bool alphaToGrey, const PictureFiles& files) {
  const PictureName parts = splitPictureName(name);
  const PictureKind kind = pictureKind(name);
  if (kind == PictureKind::WindowsBitmap && hasExtension(name, ".bmp")) {
    std::optional<AlphaPlane> ownAlpha;
    auto takeColourFrom = [&](const std::string& jpegName) {
      if (!files.exists(jpegName)) return;
      auto colour = readColourCompanion(jpegName, files);
      if (!colour) return;
      // The bitmap's own alpha plane is decoded lazily, at most once, and only after a companion
      // JPEG has really been read; both companion steps below share it.
      if (!ownAlpha) ownAlpha = decodeWindowsBitmapAlpha(pictureData);
      if (!ownAlpha->ok()) return;  // the picture itself did not decode; that failure is reported already
      picture = combineColourAndAlpha(*colour, *ownAlpha, name);
    };
    // The order matters. For "tree_a.bmp" the prefix step tries "tree.jpg", then the stem step
    // tries "tree_a_.jpg". For "tree.bmp" there is no underscore, so only "tree_.jpg" is tried.
    // Grey conversion sits between the two steps, and a stem match replaces the whole picture with
    // that JPEG's colour and the bitmap's alpha.
    if (!parts.prefix.empty()) takeColourFrom(parts.folder + parts.prefix + ".jpg");
    if (alphaToGrey) convertAlphaToGrey(picture);
    takeColourFrom(parts.folder + parts.stem + "_.jpg");
    return;
  }
  // The ".jpg" test leaves ".jpeg" names out, even though they decode as JPEG. A name without an
  // underscore has no prefix and so no alpha bitmap; "tree_a.jpg" looks for "tree.bmp".
  if (kind == PictureKind::Jpeg && hasExtension(name, ".jpg") && !parts.prefix.empty()) {
    const std::string bitmapName = parts.folder + parts.prefix + ".bmp";
    if (!files.exists(bitmapName)) return;
    auto data = files.read(bitmapName);
    if (!data) return;
    AlphaPlane alpha = decodeWindowsBitmapAlpha(*data);
    if (!alpha.ok()) {
      logWarning(strFormat("alpha picture %s: %s", bitmapName.c_str(), alpha.error.c_str()));
      return;
    }
    picture = combineColourAndAlpha(picture, alpha, name);
  }
}

}  // namespace lu

// The device-free half of loading a picture; see picture_loader.h.
#include "media/store/picture_loader.h"

#include "base/log.h"
#include "media/store/companion_alpha.h"
#include "media/store/picture_decoder.h"
#include "media/store/picture_files.h"
#include "media/store/picture_name.h"

namespace lu {

LoadedPicture loadPicture(std::string_view name, bool alphaToGrey, const ResourceArchive* archive,
                          const std::filesystem::path& base) {
  LoadedPicture loaded;
  PictureFiles files(archive, base);
  // Locating comes first because it fixes where the description and the companions are read from.
  if (!files.locatePicture(name)) {
    loaded.error = "file not found on disk or in the archive";
    return loaded;
  }
  loaded.fromArchive = files.fromArchive();

  // The description is read as text in memory, wherever it comes from.
  const std::string description = descriptionName(name);
  // A missing or unreadable description is not an error; the grid then stays 1 by 1.
  if (files.exists(description)) {
    if (auto text = files.read(description)) loaded.grid = parseFrameDescription(*text, description);
  }

  auto data = files.read(name);
  if (!data) {
    loaded.error = loaded.fromArchive ? "the archive record cannot be read" : "the file cannot be read";
    return loaded;
  }
  // Decoder warnings are logged here with the picture's name; a decode error is only returned to
  // the caller.
  DecodeResult decoded = decodePicture(name, *data);
  if (!decoded.warning.empty()) {
    logWarning(
        strFormat("picture %.*s: %s", static_cast<int>(name.size()), name.data(), decoded.warning.c_str()));
  }
  loaded.bitmap = std::move(decoded.bitmap);
  // The bitmap is moved and passed to the companion rules even when decoding failed.
  applyCompanionAlpha(loaded.bitmap, name, *data, alphaToGrey, files);
  // The error is decided after the companion step, from whether the bitmap ended up empty: the
  // decoder's text when decoding failed, else "the picture is empty".
  if (loaded.bitmap.empty()) loaded.error = decoded.ok() ? "the picture is empty" : decoded.error;
  return loaded;
}

}  // namespace lu

// Loads one named picture the way the media store shows it, without any graphics device: locate it on disk
// or in the archive, read its frame description, decode it by extension, apply companion alpha and the
// alpha-to-grey option. The media store turns the result into textures; luimage writes it as PNG.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/bitmap.h"
#include "media/store/frame_description.h"

namespace lu {

class ResourceArchive;

struct LoadedPicture {
  Bitmap bitmap;
  FrameGrid grid;            // from the ".an" description, 1 by 1 without one
  bool fromArchive = false;  // the picture (and so its description and companions) came from the archive
  std::string error;         // why nothing could be loaded; empty on success

  bool ok() const { return error.empty(); }
};

// Loads `name` (without any leading "*"; `alphaToGrey` says whether it had one). `archive` may be null;
// `base` is the game folder (the working directory when empty). Damage the decoders work around and bad
// descriptions are logged here; the returned error is left for the caller to report.
LoadedPicture loadPicture(std::string_view name, bool alphaToGrey, const ResourceArchive* archive,
                          const std::filesystem::path& base = {});

}  // namespace lu

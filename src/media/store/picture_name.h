// Pieces of a picture's game-relative name: folder, file name, the part before the first "_", the name
// without its extension, and the decoder its extension selects. Used by the picture loader and the
// companion-alpha rules.
#pragma once

#include <string>
#include <string_view>

namespace lu {

enum class PictureKind { Targa, Jpeg, Png, WindowsBitmap };

struct PictureName {
  std::string folder;    // up to and including the last '\' or '/', or empty
  std::string fileName;  // the rest
  std::string prefix;    // fileName before its first "_"; empty when it has no "_" or starts with one
  std::string stem;      // fileName without its last four characters (the extension with its dot)
};

PictureName splitPictureName(std::string_view name);

// Whether `name` ends with `extension` (given with its dot, lower case), ignoring letter case.
bool hasExtension(std::string_view name, std::string_view extension);

// ".tga" Targa, ".jpg"/".jpeg" JPEG, ".png" PNG, anything else a Windows bitmap.
PictureKind pictureKind(std::string_view name);

// The name of the frame description: the name without its last four characters, followed by ".an".
std::string descriptionName(std::string_view name);

}  // namespace lu

// Name splitting for picture loads.
#include "media/store/picture_name.h"

#include "base/text_encoding.h"

namespace lu {

PictureName splitPictureName(std::string_view name) {
  PictureName parts;
  // Both separators count, and the folder keeps its trailing one. For "pics\tree_a.bmp" this gives
  // folder "pics\", prefix "tree" (up to the first underscore) and stem "tree_a".
  const size_t slash = name.find_last_of("\\/");
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  parts.folder = std::string(name.substr(0, start));
  parts.fileName = std::string(name.substr(start));
  const size_t underscore = parts.fileName.find('_');
  if (underscore != std::string::npos) parts.prefix = parts.fileName.substr(0, underscore);
  // The stem drops the last four characters whatever the extension is; names shorter than four
  // characters get an empty stem.
  parts.stem =
      parts.fileName.size() >= 4 ? parts.fileName.substr(0, parts.fileName.size() - 4) : std::string();
  return parts;
}

bool hasExtension(std::string_view name, std::string_view extension) {
  // The comparison ignores case under cp1251, so ".BMP" matches ".bmp".
  return name.size() >= extension.size() &&
         cp1251EqualNoCase(name.substr(name.size() - extension.size()), extension);
}

PictureKind pictureKind(std::string_view name) {
  if (hasExtension(name, ".tga")) return PictureKind::Targa;
  if (hasExtension(name, ".jpg") || hasExtension(name, ".jpeg")) return PictureKind::Jpeg;
  if (hasExtension(name, ".png")) return PictureKind::Png;
  return PictureKind::WindowsBitmap;
}

std::string descriptionName(std::string_view name) {
  // "tree.bmp" gives "tree.an"; a name shorter than four characters gives just ".an".
  const size_t keep = name.size() >= 4 ? name.size() - 4 : 0;
  return std::string(name.substr(0, keep)) + ".an";
}

}  // namespace lu

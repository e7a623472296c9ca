// Alpha from companion files: a JPEG gives its colour and an 8-bit bitmap of the same name family its alpha
// ("tree.jpg" + "tree_a.bmp", "tree_a.jpg" + "tree.bmp", "tree.bmp" + "tree_.jpg"), and the alpha-to-grey
// option of names written with a leading "*". Used by the picture loader after the picture is decoded.
#pragma once

#include <string_view>

#include "base/bitmap.h"
#include "media/store/windows_bitmap_decoder.h"

namespace lu {

class PictureFiles;

// `colour` with the alpha of `alpha`. Pictures of different sizes combine over their common area; the rest
// of `colour` stays opaque, and the mismatch is logged with `what`.
Bitmap combineColourAndAlpha(const Bitmap& colour, const AlphaPlane& alpha, std::string_view what);

// Every pixel becomes its alpha value repeated in all four channels.
void convertAlphaToGrey(Bitmap& picture);

// Applies the companion rules, in their order, to `picture`, decoded from `name` (the picture's own bytes
// are `pictureData`); companion files are looked for through `files` in the picture's folder.
void applyCompanionAlpha(Bitmap& picture, std::string_view name, std::string_view pictureData,
                         bool alphaToGrey, const PictureFiles& files);

}  // namespace lu

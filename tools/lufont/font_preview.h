// The preview of a bitmap font: draws a text with a font of an archive through the headless canvas and saves
// the picture, so a person can look at a font. Relies on the headless rendering device and FontStore.
#pragma once

#include <string>

namespace lu {

// Draws `utf8Text` (converted to Windows-1251) with font `key` of `archivePath` on mid-grey: plain, then with
// shadow, bold, italic, emboss and at scale 2, one line each, top colour opaque white fading to a
// transparent bottom. Writes the 1024x768 picture to `pngPath`. False with `*error` set on failure.
bool renderFontPreview(const std::string& pngPath, const std::string& archivePath, const std::string& key,
                       const std::string& utf8Text, std::string* error);

}  // namespace lu

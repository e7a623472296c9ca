// Turning a TrueType font into a bitmap font record: FreeType renders every Windows-1251 character from the
// space up at one pixel size, the glyphs are laid out as equal cells of one or more textures, and the glyph
// description is put in front. Used by lufont and by the font tests, which load the result with BitmapFont.
#pragma once

#include <optional>
#include <string>

namespace lu {

struct RasterizedFont {
  std::string record;  // the font record, ready for the archive as kind 3
  int firstCharacter = 0;
  int glyphCount = 0;
  int cellWidth = 0;  // the visible size of every glyph picture
  int cellHeight = 0;
  int baseline = 0;  // pixel row of the baseline inside a cell
};

// Smallest and largest pixel size lufont accepts.
constexpr int kMinFontPixels = 4;
constexpr int kMaxFontPixels = 256;

// Renders `fontFile` at `pixelSize` (glyphs white, coverage in alpha). Characters 32 to 255 are covered;
// one the face lacks gets the face's missing-glyph picture. nullopt with `*error` set when the file is not a
// usable font or the size is outside kMinFontPixels..kMaxFontPixels.
std::optional<RasterizedFont> rasterizeFont(const std::string& fontFile, int pixelSize, std::string* error);

}  // namespace lu

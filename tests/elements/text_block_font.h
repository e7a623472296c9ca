// The block font of the text element tests and benchmark: solid glyphs of known sizes, built with the same
// writers the font tools use.
#pragma once

#include <string>

#include "base/bitmap.h"
#include "media/fonts/font_record.h"
#include "media/fonts/image_record_writer.h"

namespace lu::test {

// The block font: glyphs for 'A' .. 'W' in 10x10 cells (12x12 patterns with a transparent border); every
// glyph is a solid opaque white block of 6 columns by 10 rows at its cell's left edge. The table gives
// width 6 (the advance is 6 + the width correction 1 = 7) and height 10 - (k % 4) for glyph k, so 'A' is
// 10 tall, 'B' 9, 'C' 8, 'D' 7, 'E' 10 again ... and 'W' (glyph 22) 8. A space has no glyph and advances
// 0.3 * 10 = 3.
constexpr int kFirst = 'A';
constexpr int kGlyphs = 23;
constexpr int kAdvance = 7;
constexpr int kBlockWidth = 6;
constexpr int kSpaceAdvance = 3;

inline std::string textBlockFontRecord() {
  const int pattern = 12;
  Bitmap texture(pattern * kGlyphs, pattern, makeColor(255, 255, 255, 0));
  FontRecordHeader header;
  header.firstCharacter = static_cast<uint8_t>(kFirst);
  header.widthCorrection = 1;
  for (int k = 0; k < kGlyphs; ++k) {
    header.glyphs.push_back(GlyphSize{kBlockWidth, 10 - (k % 4)});
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < kBlockWidth; ++x) texture.at(k * pattern + 1 + x, 1 + y) = 0xFFFFFFFFu;
    }
  }
  ImageRecordLayout layout{pattern, pattern, 10, 10, kGlyphs};
  return buildFontRecord(header, buildImageRecord(layout, {texture}));
}

}  // namespace lu::test

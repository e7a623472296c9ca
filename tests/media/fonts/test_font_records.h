// Font records for the font tests: a small synthetic font whose glyphs are solid blocks of known size, so
// that measuring and drawing can be checked pixel by pixel; built with the same writers lufont uses.
#pragma once

#include <string>
#include <vector>

#include "base/bitmap.h"
#include "media/fonts/font_record.h"
#include "media/fonts/image_record_writer.h"

namespace lu::testing {

// Layout of the block font: glyphs for 'A' .. 'A' + kBlockGlyphs - 1 in cells of 10 by 10 visible pixels
// (12 by 12 patterns with a transparent border). Glyph k is a solid opaque white block of
// kBlockGlyphWidth columns (from the cell's left edge) by kBlockGlyphHeight rows, and its table width is
// kBlockGlyphWidth, its table height 10 - k (so heights differ per glyph).
constexpr int kBlockFirst = 'A';
constexpr int kBlockGlyphs = 4;
constexpr int kBlockCell = 10;
constexpr int kBlockGlyphWidth = 6;
constexpr int kBlockGlyphHeight = 10;
constexpr int kBlockWidthCorrection = 1;

inline std::string blockFontRecord(int widthCorrection = kBlockWidthCorrection) {
  const int pattern = kBlockCell + 2;
  Bitmap texture(pattern * kBlockGlyphs, pattern, makeColor(255, 255, 255, 0));
  FontRecordHeader header;
  header.firstCharacter = static_cast<uint8_t>(kBlockFirst);
  header.widthCorrection = widthCorrection;
  for (int k = 0; k < kBlockGlyphs; ++k) {
    header.glyphs.push_back(GlyphSize{kBlockGlyphWidth, kBlockCell - k});
    for (int y = 0; y < kBlockGlyphHeight; ++y) {
      for (int x = 0; x < kBlockGlyphWidth; ++x) texture.at(k * pattern + 1 + x, 1 + y) = 0xFFFFFFFFu;
    }
  }
  ImageRecordLayout layout{pattern, pattern, kBlockCell, kBlockCell, kBlockGlyphs};
  return buildFontRecord(header, buildImageRecord(layout, {texture}));
}

}  // namespace lu::testing

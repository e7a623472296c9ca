// FreeType rendering of the Windows-1251 character set into the cells of a bitmap font record.
// Each cell gets a one-pixel transparent border in its pattern, so that linear filtering at a glyph's edge
// never blends in its neighbour; transparent pixels are white so that filtered edges do not darken.
#include "font_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <vector>

#include "base/bitmap.h"
#include "base/text_encoding.h"
#include "media/fonts/font_record.h"
#include "media/fonts/image_record_writer.h"

namespace lu {
namespace {

// The characters 32 to 255 make 224 glyphs; each one gets a cell even when FreeType renders
// nothing for it, so glyph index k always stands for character 32 + k.
constexpr int kFirstCharacter = 32;
constexpr int kLastCharacter = 255;
constexpr int kCellBorder = 1;
constexpr int kMaxColumns = 16;
constexpr int kMaxTextureSide = 4096;
constexpr uint32_t kTransparentWhite = makeColor(255, 255, 255, 0);

// One character's FreeType bitmap, copied out of the glyph slot because the next FT_Load_Char
// overwrites the slot.
struct RenderedGlyph {
  int left = 0;     // from the pen to the first pixel column
  int top = 0;      // from the baseline up to the first pixel row
  int advance = 0;  // whole pixels
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;  // width * rows
};

// The Unicode code point of one Windows-1251 byte.
uint32_t codePointOf(unsigned char character) {
  // Converts through UTF-8 and decodes the result with the standard masks; for example, the bytes
  // D0 90 give ((0xD0 & 0x1F) << 6) | (0x90 & 0x3F) = 0x400 | 0x10 = 0x410. An empty result or one
  // longer than three bytes falls to 0xFFFD.
  const std::string utf8 = cp1251ToUtf8(std::string(1, static_cast<char>(character)));
  const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
  if (utf8.size() == 1) return b[0];
  if (utf8.size() == 2) return ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
  if (utf8.size() == 3) return ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
  return 0xFFFD;
}

// Lets every early return from rasterizeFont release the face before the library that owns it.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeTypeFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

}  // namespace

std::optional<RasterizedFont> rasterizeFont(const std::string& fontFile, int pixelSize, std::string* error) {
  // `error` may be null, and then only nullopt reports the failure.
  auto fail = [&](std::string why) -> std::optional<RasterizedFont> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (pixelSize < kMinFontPixels || pixelSize > kMaxFontPixels) {
    return fail("pixel size must be between " + std::to_string(kMinFontPixels) + " and " +
                std::to_string(kMaxFontPixels));
  }
  FreeTypeFace ft;
  if (FT_Init_FreeType(&ft.library) != 0) return fail("FreeType could not start");
  if (FT_New_Face(ft.library, fontFile.c_str(), 0, &ft.face) != 0)
    return fail("not a font FreeType can read: " + fontFile);
  if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    return fail("the font has no such size");

  // The metrics are 26.6 fixed point. +63 then >>6 rounds the ascender up: 1000 (15.6 px) gives
  // 16. The plain shift of the negative descender rounds down: -250 gives -4.
  const int ascender = static_cast<int>((ft.face->size->metrics.ascender + 63) >> 6);
  const int descender = static_cast<int>(ft.face->size->metrics.descender >> 6);  // negative or 0
  std::vector<RenderedGlyph> glyphs;
  int minLeft = 0;
  // Rows are counted from the ascender line. maxRow starts at the font's full height, so the cell
  // is never shorter than ascender - descender.
  int minRow = 0;                     // highest pixel row above the ascender line (0 or negative)
  int maxRow = ascender - descender;  // lowest row below the descender line
  for (int c = kFirstCharacter; c <= kLastCharacter; ++c) {
    RenderedGlyph glyph;
    // If a character fails to load, it keeps width 0 and advance 0. If it loads but its bitmap is
    // not 8-bit grey, it keeps its advance but has no ink.
    if (FT_Load_Char(ft.face, codePointOf(static_cast<unsigned char>(c)), FT_LOAD_RENDER) == 0) {
      const FT_GlyphSlot slot = ft.face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      // Rounds the advance to the nearest whole pixel: 26.6 plus half a pixel, shifted.
      glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
        for (int y = 0; y < glyph.rows; ++y) {
          // The pitch can be wider than the width, so each row is copied on its own.
          const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
          std::copy(row, row + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
        }
      }
    }
    // Inkless glyphs such as the space leave the bounds alone.
    if (glyph.width > 0 && glyph.rows > 0) {
      minLeft = std::min(minLeft, glyph.left);
      // A glyph with top 18 under ascender 16 starts at row -2, so minRow becomes -2.
      minRow = std::min(minRow, ascender - glyph.top);
      maxRow = std::max(maxRow, ascender - glyph.top + glyph.rows);
    }
    glyphs.push_back(std::move(glyph));
  }

  // Every glyph sits in a cell of one size; glyphs reaching left of the pen shift all glyphs right alike.
  const int shiftX = -minLeft;
  // With ascender 16 and minRow -2, the baseline is row 18 of the cell.
  const int baseline = ascender - minRow;
  int cellWidth = 1;
  for (const RenderedGlyph& glyph : glyphs) {
    // The cell must hold the shifted ink and also the advance, so narrow glyphs still keep their
    // spacing.
    cellWidth = std::max({cellWidth, shiftX + glyph.left + glyph.width, glyph.advance});
  }
  // With ascender 16, descender -4 and minRow -2, maxRow is at least 20, so the height is at least
  // 22.
  const int cellHeight = std::max(1, maxRow - minRow);
  const int patternWidth = cellWidth + 2 * kCellBorder;
  const int patternHeight = cellHeight + 2 * kCellBorder;
  // Checked before layout, so at least one pattern fits in a texture both ways.
  if (patternWidth > kMaxTextureSide || patternHeight > kMaxTextureSide) return fail("glyphs are too large");

  const int glyphCount = static_cast<int>(glyphs.size());
  // A 20-pixel pattern gives 4096 / 20 = 204 columns, which is clamped to 16. The 224 glyphs then
  // need 14 rows.
  const int columns = std::clamp(kMaxTextureSide / patternWidth, 1, kMaxColumns);
  const int rowsNeeded = (glyphCount + columns - 1) / columns;
  // The clamp to rowsNeeded keeps a single texture no taller than the glyphs need. A 300-pixel
  // pattern gives 13 rows per texture, so 14 rows need 2 textures.
  const int rowsPerTexture = std::clamp(kMaxTextureSide / patternHeight, 1, rowsNeeded);
  const int textureCount = (rowsNeeded + rowsPerTexture - 1) / rowsPerTexture;
  const int patternsPerTexture = columns * rowsPerTexture;
  // Every texture has the same size, including a partly filled last one. Unused cells and borders
  // stay transparent white.
  std::vector<Bitmap> textures(
      static_cast<size_t>(textureCount),
      Bitmap(columns * patternWidth, rowsPerTexture * patternHeight, kTransparentWhite));

  FontRecordHeader header;
  header.firstCharacter = static_cast<uint8_t>(kFirstCharacter);
  for (int k = 0; k < glyphCount; ++k) {
    const RenderedGlyph& glyph = glyphs[static_cast<size_t>(k)];
    // Each glyph keeps its own advance, but all glyphs share the cell height.
    header.glyphs.push_back(GlyphSize{glyph.advance, cellHeight});
    Bitmap& texture = textures[static_cast<size_t>(k / patternsPerTexture)];
    const int slot = k % patternsPerTexture;
    // shiftX + left is never negative, and baseline - top is never below 0, because minLeft and
    // minRow took every inked glyph into account. Ink therefore always starts inside the cell and
    // never touches the one-pixel border.
    const int originX = (slot % columns) * patternWidth + kCellBorder + shiftX + glyph.left;
    const int originY = (slot / columns) * patternHeight + kCellBorder + baseline - glyph.top;
    for (int y = 0; y < glyph.rows; ++y) {
      for (int x = 0; x < glyph.width; ++x) {
        const uint8_t alpha =
            glyph
                .coverage[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x)];
        // The colour stays white and coverage goes into alpha only.
        texture.at(originX + x, originY + y) = makeColor(255, 255, 255, alpha);
      }
    }
  }

  ImageRecordLayout layout;
  layout.patternWidth = patternWidth;
  layout.patternHeight = patternHeight;
  // The visible size leaves out the border, which belongs to the pattern only.
  layout.visibleWidth = cellWidth;
  layout.visibleHeight = cellHeight;
  layout.patternCount = glyphCount;

  RasterizedFont result;
  result.record = buildFontRecord(header, buildImageRecord(layout, textures));
  result.firstCharacter = kFirstCharacter;
  result.glyphCount = glyphCount;
  result.cellWidth = cellWidth;
  result.cellHeight = cellHeight;
  result.baseline = baseline;
  return result;
}

}  // namespace lu

// Drawing a line of text with the game's Unicode bitmap font: each character's glyph pattern from the glyph
// picture, at the pen, sized by the Unicode scale, in one colour; the pen then moves by the glyph's advance
// times that scale. Glyphs are cut to the drawing limits by whole source pixels, so a text scrolled far off
// screen never makes huge quads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "runtime/unicode_glyphs.h"

namespace lu {

class Canvas2D;
class TextureImage;

// Glyph parts beyond these lines are cut off.
constexpr double kGlyphClipLeft = -1024;
constexpr double kGlyphClipTop = -1024;
constexpr double kGlyphClipRight = 2048;
constexpr double kGlyphClipBottom = 2048;

// The Unicode scale: the bitmap font's height of "W" over the glyph picture's visible pattern height; 0
// when either is not a usable size (nothing is then drawn and every width is 0).
double unicodeScale(double fontHeightOfW, int visibleHeight);

// One glyph quad after clipping: its corners on screen and the part of the visible pattern it shows.
struct ClippedGlyph {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  int srcX = 0;
  int srcY = 0;
  int srcWidth = 0;
  int srcHeight = 0;
};

// The glyph of visible size `width` x `height` drawn at (x, y) at `scale`, cut to the drawing limits;
// nullopt when nothing of it remains or the numbers are not usable (not finite, scale not above 0).
std::optional<ClippedGlyph> clipGlyphQuad(double x, double y, int width, int height, double scale);

struct UnicodeLineStyle {
  double scale = 0;    // the Unicode scale
  uint32_t color = 0;  // on all four corners
  uint32_t drawFx = 0;
};

// Draws `line` (a Unicode byte string) with the pen's top-left at (x, y). Characters beyond the table, with
// advance 0, or whose glyph index the picture does not hold are skipped; returns how many glyphs were
// skipped for want of a pattern (so that the caller can report a damaged font once).
int drawUnicodeLine(Canvas2D& canvas, TextureImage& picture, std::span<const GlyphMetrics> glyphs,
                    std::string_view line, double x, double y, const UnicodeLineStyle& style);

}  // namespace lu

// The Unicode bitmap font's line drawing and its clipping.
#include "elements/unicode_glyph_draw.h"

#include <cmath>

#include "elements/text_chars.h"
#include "media/render/canvas2d.h"
#include "media/render/texture_image.h"

namespace lu {
namespace {

// Source pixels to drop so that `overshoot` screen pixels go, each source pixel covering `scale`.
int pixelsToCut(double overshoot, double scale) {
  // Rounds up so the cut always covers the overshoot. For example, 5 screen pixels past the limit
  // at scale 2 drop 3 source pixels, which is 6 screen pixels.
  return overshoot > 0 ? static_cast<int>(std::ceil(overshoot / scale)) : 0;
}

}  // namespace

double unicodeScale(double fontHeightOfW, int visibleHeight) {
  // For example, a "W" height of 24 over a 16-pixel pattern gives a scale of 1.5.
  if (visibleHeight <= 0 || !std::isfinite(fontHeightOfW) || fontHeightOfW <= 0) return 0;
  return fontHeightOfW / visibleHeight;
}

std::optional<ClippedGlyph> clipGlyphQuad(double x, double y, int width, int height, double scale) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(scale) || scale <= 0) return std::nullopt;
  if (width <= 0 || height <= 0) return std::nullopt;
  // Whole glyphs beyond a limit are dropped first, so the cuts below never count beyond the glyph.
  if (x >= kGlyphClipRight || y >= kGlyphClipBottom || x + width * scale <= kGlyphClipLeft ||
      y + height * scale <= kGlyphClipTop) {
    return std::nullopt;
  }
  // Starts with the full pattern and trims each side in turn. Every cut moves the screen edge by
  // whole source pixels times the scale, so the quad and its source part stay in step.
  ClippedGlyph g{x, y, x + width * scale, y + height * scale, 0, 0, width, height};
  // For example, at x = -1030 and scale 2 the overshoot of 6 gives cutLeft 3, so left moves to
  // -1024 and srcX to 3.
  const int cutLeft = pixelsToCut(kGlyphClipLeft - g.left, scale);
  g.left += cutLeft * scale;
  g.srcX += cutLeft;
  g.srcWidth -= cutLeft;
  const int cutRight = pixelsToCut(g.right - kGlyphClipRight, scale);
  g.right -= cutRight * scale;
  g.srcWidth -= cutRight;
  const int cutTop = pixelsToCut(kGlyphClipTop - g.top, scale);
  g.top += cutTop * scale;
  g.srcY += cutTop;
  g.srcHeight -= cutTop;
  const int cutBottom = pixelsToCut(g.bottom - kGlyphClipBottom, scale);
  g.bottom -= cutBottom * scale;
  g.srcHeight -= cutBottom;
  // A glyph with nothing left after its cuts ends here, so no empty or inverted quad is drawn.
  if (g.srcWidth <= 0 || g.srcHeight <= 0) return std::nullopt;
  return g;
}

int drawUnicodeLine(Canvas2D& canvas, TextureImage& picture, std::span<const GlyphMetrics> glyphs,
                    std::string_view line, double x, double y, const UnicodeLineStyle& style) {
  int missing = 0;
  double pen = x;
  for (size_t pos = 0; pos < line.size();) {
    const TextChar c = readTextChar(line, pos);
    pos += c.length;
    // Characters beyond the table, or with advance 0, neither draw nor move the pen.
    if (c.code >= glyphs.size() || glyphs[c.code].advance == 0) continue;
    const GlyphMetrics glyph = glyphs[c.code];
    // A glyph index past the picture's patterns is counted as missing but still moves the pen, so
    // the characters after it stay in place.
    if (glyph.index >= picture.patternCount()) {
      ++missing;
    } else if (auto clipped =
                   clipGlyphQuad(pen, y, picture.visibleWidth(), picture.visibleHeight(), style.scale)) {
      PatternSelection selection;
      selection.pattern = glyph.index;
      selection.srcX = clipped->srcX;
      selection.srcY = clipped->srcY;
      selection.srcWidth = clipped->srcWidth;
      selection.srcHeight = clipped->srcHeight;
      // The canvas quad takes floats, so the clipped doubles are narrowed only here.
      const auto f = [](double v) { return static_cast<float>(v); };
      canvas.DrawImageQuad(&picture,
                           rectQuad(f(clipped->left), f(clipped->top), f(clipped->right), f(clipped->bottom)),
                           selection, colorQuad(style.color), style.drawFx);
    }
    pen += glyph.advance * style.scale;
  }
  return missing;
}

}  // namespace lu

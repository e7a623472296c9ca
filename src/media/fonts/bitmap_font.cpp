// Loading, measuring and drawing bitmap fonts. Drawing follows the fixed order games are made against:
// shadow first, then the glyph (and its bold copies), then the emboss overlay.
#include "media/fonts/bitmap_font.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/rounding.h"
#include "media/fonts/font_store.h"
#include "media/fonts/font_text_walk.h"
#include "media/render/canvas2d.h"

namespace lu {
namespace {

// The colour with its alpha byte replaced by opacity * 255 rounded (halves to even), clamped to a byte.
uint32_t withOpacity(uint32_t color, double opacity) {
  // An opacity of 0.5 gives 127.5, which rounds to 128. The clamp keeps opacities above 1 or below
  // 0 within a byte.
  const int32_t alpha = std::clamp(roundHalfEven(opacity * 255.0), 0, 255);
  // The low 24 colour bits are kept as they are, and only the alpha byte is replaced.
  return (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}

PointQuad movedQuad(const PointQuad& quad, float dx, float dy) {
  // Works on a copy, so the caller's quad stays in place for the next layer.
  PointQuad moved = quad;
  for (PointF& point : moved) {
    point.x += dx;
    point.y += dy;
  }
  return moved;
}

}  // namespace

BitmapFont::BitmapFont(FontStore* owner) : owner_(owner) {}

BitmapFont::~BitmapFont() = default;

void BitmapFont::unload() {
  image_.reset();
  glyphs_.clear();
  // The first character and width correction stay as they were, but nothing draws or measures from
  // a glyph table that is now empty.
  loaded_ = false;
}

bool BitmapFont::loadFromRecord(std::string_view record, std::string_view origin, RenderDevice* device) {
  // Unloading first means that any early return below leaves the font unloaded, with no glyph
  // table and no image.
  unload();
  std::optional<FontRecordHeader> header = parseFontRecordHeader(record, origin);
  if (!header) return false;
  auto image = std::make_unique<TextureImage>(device);
  image->setName(std::string(origin));
  image->setQuality(2);
  image->setAlphaLevel(2);
  image->setMipmapping(true);
  // The image record starts right after the glyph table, at 16 + 8 × glyph count bytes.
  if (!image->loadFromRecord(record.substr(header->imageOffset), origin)) {
    logWarning(strFormat("Font \"%s\": the glyph image at offset %zu does not load",
                         std::string(origin).c_str(), header->imageOffset));
    return false;
  }
  // Header fields are committed only after the image loads, so a bad image leaves no half-loaded
  // font.
  firstCharacter_ = header->firstCharacter;
  widthCorrection_ = header->widthCorrection;
  glyphs_ = std::move(header->glyphs);
  image_ = std::move(image);
  loaded_ = true;
  return true;
}

int BitmapFont::glyphIndex(unsigned char character) const {
  // With the first character 32, 'A' (65) maps to glyph 33. Bytes below the first character, or
  // past the table, get -1.
  const int glyph = static_cast<int>(character) - static_cast<int>(firstCharacter_);
  return glyph >= 0 && glyph < glyphCount() ? glyph : -1;
}

double BitmapFont::advance(unsigned char character) const {
  const int glyph = glyphIndex(character);
  if (glyph < 0) {
    // A character without a glyph advances by part of the pattern's visible width: visible width
    // 20, spaceRatio 0.3, interleave 0 and scale 2 give 12. Without an image only the interleave
    // is left.
    const int visibleWidth = image_ ? image_->visibleWidth() : 0;
    return (visibleWidth * spaceRatio + interleave) * scale;
  }
  return (glyphs_[static_cast<size_t>(glyph)].width + widthCorrection_ + interleave) * scale;
}

double BitmapFont::TextWidth(std::string_view text) const {
  double width = 0.0;
  walkFontText(text, tags, TextColors{},
               [&](unsigned char character, const TextColors&) { width += advance(character); });
  return width;
}

double BitmapFont::TextHeight(std::string_view text) const {
  double height = 0.0;
  walkFontText(text, tags, TextColors{}, [&](unsigned char character, const TextColors&) {
    const int glyph = glyphIndex(character);
    // Characters without a glyph add no height, so a text of only such characters measures 0.
    if (glyph >= 0) height = std::max(height, glyphs_[static_cast<size_t>(glyph)].height * scale);
  });
  return height;
}

void BitmapFont::TextOut(std::string_view text, float x, float y, uint32_t topColor, uint32_t bottomColor,
                         uint32_t code) {
  if (!loaded_ || !image_) return;
  Canvas2D* canvas = owner_ ? owner_->canvas() : nullptr;
  if (!owner_ || !canvas) {
    // Reported once per font: text is drawn every frame.
    if (!reportedNoCanvas_) {
      logError(owner_ ? "BitmapFont: Unassigned Owner.Canvas property."
                      : "BitmapFont: Unassigned Owner property.");
      reportedNoCanvas_ = true;
    }
    return;
  }
  // The pen moves even over characters without a glyph, so gaps match TextWidth exactly.
  double pen = x;
  walkFontText(text, tags, TextColors{topColor, bottomColor},
               [&](unsigned char character, const TextColors& colors) {
                 const int glyph = glyphIndex(character);
                 if (glyph >= 0) drawGlyph(glyph, static_cast<float>(pen), y, colors, code);
                 pen += advance(character);
               });
}

void BitmapFont::drawGlyph(int glyph, float penX, float y, const TextColors& colors, uint32_t code) {
  // drawGlyph is reached only from TextOut, which has already checked that the owner, the canvas
  // and the image exist.
  Canvas2D* canvas = owner_->canvas();
  TextureImage* image = image_.get();
  // Halves round to even, as everywhere in the system.
  const auto width = static_cast<float>(roundHalfEven(image->visibleWidth() * scale));
  const auto height = static_cast<float>(roundHalfEven(image->visibleHeight() * scale));
  PointQuad quad = rectQuad(penX, y, penX + width, y + height);
  if (style & kFontItalic) {
    // The slant uses the unscaled visible width. Points 0 and 1 shift right and points 2 and 3
    // shift left by the same amount.
    const float slant = static_cast<float>(image->visibleWidth()) / 8.0f;
    quad[0].x += slant;
    quad[1].x += slant;
    quad[2].x -= slant;
    quad[3].x -= slant;
  }
  PatternSelection selection;
  selection.pattern = glyph;
  const bool bold = (style & kFontBold) != 0;

  if (style & kFontShadow) {
    // With scale 1 and depth 1 the shadow sits 2 right and 2 down, or 3 right for bold. It is
    // drawn first, from the unshifted quad, so the glyph covers it.
    const double reach = scale * shadowDepth;
    const float dx = static_cast<float>((bold ? 3.0 : 2.0) * reach);
    const float dy = static_cast<float>(2.0 * reach);
    canvas->DrawImageQuad(image, movedQuad(quad, dx, dy), selection,
                          colorQuad(withOpacity(shadowColor, shadowOpacity)), code);
  }
  const bool emboss = (style & kFontEmboss) != 0;
  // Emboss moves the glyph up-left by one pixel. The overlay below is then moved back by +1, +1 to
  // the glyph's unshifted position.
  if (emboss) quad = movedQuad(quad, -1.0f, -1.0f);
  const ColorQuad gradient = colorQuadGradient(colors.top, colors.bottom);
  canvas->DrawImageQuad(image, quad, selection, gradient, code);
  if (bold) {
    // Bold draws the same gradient one pixel to either side, which thickens the strokes.
    canvas->DrawImageQuad(image, movedQuad(quad, -1.0f, 0.0f), selection, gradient, code);
    canvas->DrawImageQuad(image, movedQuad(quad, 1.0f, 0.0f), selection, gradient, code);
  }
  if (emboss) {
    // Bold lowers the overlay: 0.8 × 0.65 = 0.52, which becomes alpha 133.
    const ColorQuad overlay = colorQuad(withOpacity(embossColor, embossOpacity * (bold ? 0.65 : 1.0)));
    canvas->DrawImageQuad(image, movedQuad(quad, 1.0f, 1.0f), selection, overlay, code);
    if (bold) {
      // These overlay copies sit at the two bold offsets (−1 and +1) around the overlay's own +1
      // shift.
      canvas->DrawImageQuad(image, movedQuad(quad, 0.0f, 1.0f), selection, overlay, code);
      canvas->DrawImageQuad(image, movedQuad(quad, 2.0f, 1.0f), selection, overlay, code);
    }
  }
}

}  // namespace lu

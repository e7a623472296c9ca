// How text layout measures: the width and height of a piece of text at the font's current scale. Outside
// Unicode mode the bitmap font measures (BitmapFontMeasure); in Unicode mode widths come from the root's
// Unicode glyph advances (UnicodeGlyphMeasure) while heights stay the bitmap font's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/unicode_glyphs.h"

namespace lu {

class BitmapFont;

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double textWidth(std::string_view text) const = 0;
  // The tallest glyph; 0 when no character has one.
  virtual double textHeight(std::string_view text) const = 0;
};

// A bitmap font's own TextWidth and TextHeight; the caller sets the font's scale first.
class BitmapFontMeasure : public TextMeasure {
 public:
  explicit BitmapFontMeasure(const BitmapFont& font) : font_(font) {}
  double textWidth(std::string_view text) const override;
  double textHeight(std::string_view text) const override;

 private:
  const BitmapFont& font_;
};

// Widths as the sum of each character's Unicode glyph advance (byte triples decoded; codes beyond the table
// count 0) times `scale`, the Unicode scale; heights from `heights`. `glyphs` is the root's glyph table,
// indexed by character code.
class UnicodeGlyphMeasure : public TextMeasure {
 public:
  UnicodeGlyphMeasure(std::span<const GlyphMetrics> glyphs, double scale, const TextMeasure& heights)
      : glyphs_(glyphs), scale_(scale), heights_(heights) {}
  double textWidth(std::string_view text) const override;
  double textHeight(std::string_view text) const override { return heights_.textHeight(text); }

 private:
  std::span<const GlyphMetrics> glyphs_;
  double scale_;
  const TextMeasure& heights_;
};

}  // namespace lu

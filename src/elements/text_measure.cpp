// The two ways of measuring text.
#include "elements/text_measure.h"

#include "elements/text_chars.h"
#include "media/fonts/bitmap_font.h"

namespace lu {

double BitmapFontMeasure::textWidth(std::string_view text) const { return font_.TextWidth(text); }
double BitmapFontMeasure::textHeight(std::string_view text) const { return font_.TextHeight(text); }

// Walks the text with readTextChar and moves on by each character's byte length, so a character of
// several bytes is counted once.
double UnicodeGlyphMeasure::textWidth(std::string_view text) const {
  double width = 0;
  for (size_t pos = 0; pos < text.size();) {
    const TextChar c = readTextChar(text, pos);
    // Codes outside the glyph table add nothing. For example, two glyphs of advance 8 at scale 1.5
    // give a width of 24.
    if (c.code < glyphs_.size()) width += glyphs_[c.code].advance * scale_;
    pos += c.length;
  }
  return width;
}

}  // namespace lu

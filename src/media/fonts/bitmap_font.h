// A bitmap font: one glyph per pattern of a TextureImage plus the glyph table of its font record. Text is
// drawn glyph by glyph through the owning FontStore's canvas with a vertical colour gradient, inline colour
// tags, and optional bold, italic, shadow and emboss. Text elements share one font object per name and set
// its scale, style and shadow colour before each use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/fonts/font_record.h"
#include "media/render/texture_image.h"

namespace lu {

class FontStore;
class RenderDevice;

// Style flags of BitmapFont::style.
constexpr uint32_t kFontBold = 1;
constexpr uint32_t kFontItalic = 2;
constexpr uint32_t kFontShadow = 4;
constexpr uint32_t kFontEmboss = 8;

class BitmapFont {
 public:
  // `owner` gives the canvas the font draws through; it may be null (drawing then logs and does nothing).
  explicit BitmapFont(FontStore* owner);
  ~BitmapFont();
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  // Parses a font record (glyph description, then image record) and creates the glyph image on `device`
  // (null: CPU only until first drawn). A short or damaged record logs, leaves the font unloaded and
  // returns false. `origin` names the record in log lines.
  bool loadFromRecord(std::string_view record, std::string_view origin, RenderDevice* device);
  // Frees the image; the font draws nothing afterwards.
  void unload();

  // Draws `text` (Windows-1251 bytes) with the pen starting at (x, y): top colour on the glyphs' top edge,
  // bottom colour on their bottom edge, `code` the draw effect code. Nothing happens when not loaded.
  void TextOut(std::string_view text, float x, float y, uint32_t topColor, uint32_t bottomColor,
               uint32_t code);
  // Sum of the advances of `text` at the font's scale (tags are skipped, not parsed).
  double TextWidth(std::string_view text) const;
  // Largest glyph height times scale among the characters that have a glyph; 0 when none has.
  double TextHeight(std::string_view text) const;

  // --- properties ---
  std::string name = "Font";
  double scale = 1.0;
  double interleave = 0.0;  // added to every advance
  double spaceRatio = 0.3;  // advance of a character without glyph, as a part of the visible width
  uint32_t style = 0;       // kFontBold | kFontItalic | kFontShadow | kFontEmboss
  double shadowOpacity = 0.5;
  uint32_t shadowColor = 0;
  double shadowDepth = 1.0;
  double embossOpacity = 0.8;
  uint32_t embossColor = 0;
  bool tags = true;

  bool loaded() const { return loaded_; }
  int firstCharacter() const { return firstCharacter_; }
  int glyphCount() const { return static_cast<int>(glyphs_.size()); }
  const std::vector<GlyphSize>& glyphs() const { return glyphs_; }
  int widthCorrection() const { return widthCorrection_; }
  TextureImage* image() const { return image_.get(); }
  FontStore* owner() const { return owner_; }

 private:
  // Glyph index of `character`, or -1 when the font has no glyph for it.
  int glyphIndex(unsigned char character) const;
  // How far the pen moves after `character`, at the font's scale.
  double advance(unsigned char character) const;
  void drawGlyph(int glyph, float penX, float y, const struct TextColors& colors, uint32_t code);

  FontStore* owner_;
  bool loaded_ = false;
  bool reportedNoCanvas_ = false;
  uint8_t firstCharacter_ = 32;
  int32_t widthCorrection_ = 0;
  std::vector<GlyphSize> glyphs_;
  std::unique_ptr<TextureImage> image_;
};

}  // namespace lu

// The text element alive: the model's TLUText with its behaviour. Setting the text (or what its layout
// depends on) makes the display text again: the language text for TextId, line breaks and word wrap. It
// draws in its own layer with the session's bitmap font in a two-colour gradient, with shadow and emboss,
// aligned in its box; in Unicode mode through the game's Unicode glyph picture, or, when it receives typed
// characters or is marked Uni, as a TrueType picture rendered once per text. Scripts read TEXTSZ, the width
// of its text as it is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gamedb/text.h"
#include "runtime/script_names.h"

namespace lu {

class BitmapFont;
class Canvas2D;
class TextMeasure;
class TextureImage;
struct UnicodeFontView;

class TextElement : public TLUText, public ScriptNames {
 public:
  explicit TextElement(TLUElement* parent);
  ~TextElement() override;

  // The model's rows; setting Font, TextId, Text, AutoEnter, EnEnter, AutoScale or Scale lays the text out
  // again.
  const PropertyTable& properties() const override;

  void SetSizeX(int32_t size) override;
  // Answers itself in its own layer for a point inside its box, edges included; children are not asked.
  TLUElement* ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold, int32_t margin) override;
  void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) override;

  // TEXTSZ (read only).
  bool getScriptName(std::string_view name, ScriptValue& value) override;
  bool setScriptName(std::string_view name, const ScriptValue& value) override;

  // Applies `text`: the language text of TextId replaces it when TextId is set; Text := it; the display text
  // is made from it.
  void applyText(std::string text);
  void reapplyText() { applyText(Text); }

  // The text after line breaking, lines ended by the byte 0 (the raw text without EnEnter or font).
  const std::string& displayText() const { return display_; }
  // The width of the widest line of the display text as it is drawn; 0 without a font.
  double measuredWidth() const;
  // The TrueType picture of the current text (null until drawn on that path) and how often it was made.
  const TextureImage* trueTypePicture() const { return trueTypePicture_.get(); }
  int trueTypeRenderCount() const { return trueTypeRenders_; }

 private:
  // The font named by Font, with the element's scale, shadow colour and style set; null when there is none.
  BitmapFont* preparedFont() const;
  // Measures as drawing does: the font's widths, or the Unicode glyph advances in Unicode mode.
  std::unique_ptr<TextMeasure> makeMeasure(BitmapFont& font, const UnicodeFontView& unicode) const;
  void drawBitmapText(Canvas2D& canvas, double x, double y);
  void drawTrueTypeText(Canvas2D& canvas, const UnicodeFontView& unicode, double x, double y);
  bool scaleUsable() const;
  // Logs `message` once per element and kind (`bit`).
  void reportOnce(uint32_t bit, const std::string& message) const;

  std::string display_;
  std::unique_ptr<TextureImage> trueTypePicture_;
  std::string trueTypeKey_;  // what the picture was made from: text, font and size
  bool trueTypeTried_ = false;
  int trueTypeRenders_ = 0;
  mutable uint32_t reported_ = 0;
};

}  // namespace lu

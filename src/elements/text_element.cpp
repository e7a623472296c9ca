// The text element's layout, drawing, hit test and script name.
#include "elements/text_element.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "elements/text_layout.h"
#include "elements/text_root_link.h"
#include "elements/truetype_text.h"
#include "elements/unicode_glyph_draw.h"
#include "media/fonts/bitmap_font.h"
#include "media/render/canvas2d.h"
#include "media/render/texture_image.h"
#include "runtime/game_session.h"
#include "runtime/unicode_byte_string.h"

namespace lu {
namespace {

// The TrueType picture is rendered at this size and scaled to the bitmap font's line when drawn.
constexpr int kTrueTypePixels = 30;
// The picture is drawn 1.5 times as tall as the bitmap font's "W".
constexpr double kTrueTypeHeightFactor = 1.5;

// A scale beyond this draws nothing: no text is meant to be drawn thousands of times its size.
constexpr double kLargestScale = 1000;

// Kinds of problems reported once per element.
constexpr uint32_t kReportedNoFont = 1;
// Each kind is its own bit, so `reported_` can hold every kind at once; a new kind needs the next
// unused power of two.
constexpr uint32_t kReportedBadScale = 2;
constexpr uint32_t kReportedMissingGlyphs = 4;
constexpr uint32_t kReportedNoGlyphPicture = 8;

// A box side as the layout sees it; a negative side is an empty box.
double boxSide(int32_t side) { return static_cast<double>(side); }

// The anchor of the TrueType picture in the box along one axis: middle (1), end (2), otherwise the start
// (as the line placement treats an alignment value beyond the named ones).
double anchor(int order, int32_t size) {
  // For example, order 1 with size 101 gives 50.5. Order 2 gives the far edge, and any other value
  // gives 0.
  return order == 1 ? size / 2.0 : order == 2 ? static_cast<double>(size) : 0.0;
}

}  // namespace

TextElement::TextElement(TLUElement* parent) : TLUText(parent) {}

TextElement::~TextElement() = default;

// The method is const yet records into the mutable `reported_`, so const paths such as font lookup
// could report too. Once a bit is set, later calls for that kind log nothing for the element's
// lifetime.
void TextElement::reportOnce(uint32_t bit, const std::string& message) const {
  if (reported_ & bit) return;
  reported_ |= bit;
  logWarning("Text \"" + Id + "\": " + message);
}

// NaN and the infinities fail here, and so does any magnitude above 1000. Negative scales down to
// -1000 pass.
bool TextElement::scaleUsable() const { return std::isfinite(Scale) && std::fabs(Scale) <= kLargestScale; }

BitmapFont* TextElement::preparedFont() const {
  if (Font.empty()) return nullptr;
  BitmapFont* font = findFontFor(*this, Font);
  if (font == nullptr) return nullptr;
  // The font object is shared by every text that names it: each sets its own values before use.
  font->scale = scaleUsable() ? Scale : 0.0;
  font->shadowColor = hxShadColor;
  font->style = (Shadow ? kFontShadow : 0u) | (Emboss ? kFontEmboss : 0u);
  return font;
}

std::unique_ptr<TextMeasure> TextElement::makeMeasure(BitmapFont& font,
                                                      const UnicodeFontView& unicode) const {
  auto fontMeasure = std::make_unique<BitmapFontMeasure>(font);
  // Outside Unicode mode, widths and heights both come from the bitmap font.
  if (!unicode.unicodeMode) return fontMeasure;
  const int visibleHeight = unicode.picture != nullptr ? unicode.picture->visibleHeight() : 0;
  const double scale = unicodeScale(font.TextHeight("W"), visibleHeight);
  // The Unicode measure refers to the font measure for heights: both live in one object.
  struct UnicodeMeasure : TextMeasure {
    UnicodeMeasure(std::unique_ptr<BitmapFontMeasure> heights, std::span<const GlyphMetrics> glyphs,
                   double scale)
        : heights_(std::move(heights)), widths_(glyphs, scale, *heights_) {}
    double textWidth(std::string_view text) const override { return widths_.textWidth(text); }
    double textHeight(std::string_view text) const override { return heights_->textHeight(text); }
    // `heights_` must stay declared before `widths_`: members are built in declaration order, and
    // `widths_` is built from `*heights_`. Swapping them would dereference a pointer not yet set.
    std::unique_ptr<BitmapFontMeasure> heights_;
    UnicodeGlyphMeasure widths_;
  };
  return std::make_unique<UnicodeMeasure>(std::move(fontMeasure), unicode.glyphs, scale);
}

void TextElement::applyText(std::string text) {
  // A set TextId always wins over the text passed in, including when reapplyText passes the
  // current Text.
  if (!TextId.empty()) text = lookupTextFor(*this, TextId);
  Text = std::move(text);
  BitmapFont* font = preparedFont();
  // Without line breaking or a font, the display text is the raw text, with no separators added.
  if (!EnEnter || font == nullptr) {
    display_ = Text;
    return;
  }
  const std::unique_ptr<TextMeasure> measure = makeMeasure(*font, unicodeFontOf(*this));
  // hasFont is true here because the null font returned above.
  display_ = makeDisplayText(Text, TextBreakOptions{EnEnter, AutoEnter, true, boxSide(SizeX)}, *measure);
}

void TextElement::SetSizeX(int32_t size) {
  // Word wrap depends on the box width, so a new width lays the text out again.
  SizeX = size;
  reapplyText();
}

double TextElement::measuredWidth() const {
  // This also refreshes the shared font's scale and style, so the width matches what the next draw
  // of this text would produce.
  BitmapFont* font = preparedFont();
  if (font == nullptr) return 0;
  const std::unique_ptr<TextMeasure> measure = makeMeasure(*font, unicodeFontOf(*this));
  double widest = 0;
  for (std::string_view line : displayLines(display_)) widest = std::max(widest, measure->textWidth(line));
  return widest;
}

bool TextElement::getScriptName(std::string_view name, ScriptValue& value) {
  // Any other name returns false and leaves `value` untouched.
  if (name != "TEXTSZ") return false;
  value = ScriptValue::real(measuredWidth());
  return true;
}

// TEXTSZ is read-only, so every write is refused.
bool TextElement::setScriptName(std::string_view, const ScriptValue&) { return false; }

TLUElement* TextElement::ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t, int32_t) {
  if (Vis ? !MousedVis : !MousedNotVis) return nullptr;
  if (layer != Order) return nullptr;
  // The differences are taken in 64 bits, so coordinates near the int32 limits cannot overflow.
  // For example, with X() = 10 and SizeX = 20, x = 10 and x = 30 hit but x = 31 misses. A negative
  // size never hits.
  const int64_t dx = int64_t{x} - X();
  const int64_t dy = int64_t{y} - Y();
  return dx >= 0 && dx <= SizeX && dy >= 0 && dy <= SizeY ? this : nullptr;
}

void TextElement::Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) {
  // Media is loaded lazily on the first draw.
  if (!mediaLoaded()) LoadMedia();
  if (layer == Order) {
    if (Canvas2D* canvas = canvasOf(*this)) {
      const UnicodeFontView unicode = unicodeFontOf(*this);
      const double x = originX + rX;
      const double y = originY + rY;
      // The TrueType picture is used only in Unicode mode, and only when the text is marked Uni or
      // has typing focus. Every other case goes through the bitmap or glyph-picture path.
      if (unicode.unicodeMode && (Uni || hasTypingFocus(*this))) {
        drawTrueTypeText(*canvas, unicode, x, y);
      } else {
        drawBitmapText(*canvas, x, y);
      }
    }
  }
  // Children are drawn for every layer, whether or not this element drew in it.
  TLUElement::Render(layer, colour, flag, originX, originY);
}

void TextElement::drawBitmapText(Canvas2D& canvas, double x, double y) {
  BitmapFont* font = preparedFont();
  // A missing font is reported only when Font names one; an empty Font silently draws nothing.
  if (font == nullptr) {
    if (!Font.empty()) reportOnce(kReportedNoFont, "no font named \"" + Font + "\"; the text is not drawn");
    return;
  }
  if (display_.empty()) return;
  if (!scaleUsable()) {
    reportOnce(kReportedBadScale, "its Scale is not a usable number; the text is not drawn");
    return;
  }
  const UnicodeFontView unicode = unicodeFontOf(*this);
  const std::unique_ptr<TextMeasure> measure = makeMeasure(*font, unicode);
  const TextBox box{boxSide(SizeX), boxSide(SizeY), PosHor, PosVert,
                    std::isfinite(Interval) ? Interval : 0.0};
  const TextPlacement placement = placeTextLines(display_, box, *measure);
  UnicodeLineStyle unicodeStyle;
  if (unicode.unicodeMode) {
    // The glyph picture is checked after placement but before any line is drawn, so nothing is
    // drawn without it.
    if (unicode.picture == nullptr) {
      reportOnce(kReportedNoGlyphPicture, "the Unicode glyph picture is not loaded; the text is not drawn");
      return;
    }
    unicodeStyle.scale = unicodeScale(font->TextHeight("W"), unicode.picture->visibleHeight());
    unicodeStyle.color = colour1;
    unicodeStyle.drawFx = hxDrawFx;
  }
  for (const PlacedLine& line : placement.lines) {
    const double penX = x + line.x;
    const double penY = y + line.y;
    // Lines whose pen position is not finite are skipped; the other lines still draw.
    if (!std::isfinite(penX) || !std::isfinite(penY)) continue;
    if (unicode.unicodeMode) {
      // Glyphs are always filtered in Unicode mode, because they are drawn scaled from the glyph
      // picture.
      canvas.SetAntialias(true);
      if (drawUnicodeLine(canvas, *unicode.picture, unicode.glyphs, line.text, penX, penY, unicodeStyle) > 0)
        reportOnce(kReportedMissingGlyphs, "the Unicode glyph picture lacks glyphs its table names");
    } else {
      // The bitmap font is filtered only when scaled or off the pixel grid, so unscaled text on
      // whole pixels stays sharp.
      canvas.SetAntialias(textNeedsLinearFilter(Scale, penX, penY));
      font->TextOut(line.text, static_cast<float>(penX), static_cast<float>(penY), colour1, colour2,
                    hxDrawFx);
    }
  }
}

void TextElement::drawTrueTypeText(Canvas2D& canvas, const UnicodeFontView& unicode, double x, double y) {
  BitmapFont* font = preparedFont();
  if (font == nullptr) {
    if (!Font.empty()) reportOnce(kReportedNoFont, "no font named \"" + Font + "\"; the text is not drawn");
    return;
  }
  const TrueTypeFontChoice choice{unicode.trueTypeFile, {}};
  // The fields are joined with byte 0 so they cannot run together: text "ab" with file "c" gives a
  // different key from text "a" with file "bc".
  std::string key = Text;
  key += '\0';
  key += choice.file.string();
  key += '\0';
  key += std::to_string(kTrueTypePixels);
  // The text is rendered once per key. A failed render is not retried until the text, file or size
  // changes, because `trueTypeTried_` stays set.
  if (!trueTypeTried_ || key != trueTypeKey_) {
    trueTypeTried_ = true;
    trueTypeKey_ = std::move(key);
    // The old picture is cleared first, so a failed render leaves no picture rather than a stale
    // one.
    trueTypePicture_.reset();
    std::optional<Bitmap> picture =
        TrueTypeTextRenderer::shared().render(fromUnicodeByteString(Text), choice, kTrueTypePixels);
    // The counter includes failed renders.
    ++trueTypeRenders_;
    if (picture) {
      GameSession* session = sessionOf(*this);
      auto image = std::make_unique<TextureImage>(session != nullptr ? session->device() : nullptr);
      image->setName("text \"" + Id + "\"");
      image->setQuality(2);
      image->setAlphaLevel(2);
      image->setTextureSize(picture->width, picture->height);
      // The picture is kept only when the bitmap loads into the texture.
      if (image->loadFromBitmap(*picture)) trueTypePicture_ = std::move(image);
    }
  }
  TextureImage* picture = trueTypePicture_.get();
  // Scale only gates drawing here; it does not enter the factor below.
  if (picture == nullptr || picture->visibleHeight() <= 0 || !scaleUsable()) return;
  // For example, a "W" height of 20 and a picture 30 pixels tall give s = 1.5 * 20 / 30 = 1.
  const double s = kTrueTypeHeightFactor * font->TextHeight("W") / picture->visibleHeight();
  // The picture is centred on the anchor. With PosHor 1, SizeX 100, a visible width of 60 and s =
  // 1, left is x + 50 - 30 = x + 20.
  const double left = x + anchor(static_cast<int>(PosHor), SizeX) - picture->visibleWidth() * s / 2;
  const double top = y + anchor(static_cast<int>(PosVert), SizeY) - picture->visibleHeight() * s / 2;
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(s) || s <= 0) return;
  // A scaled picture: filtered, whatever the last drawing left.
  canvas.SetAntialias(true);
  canvas.DrawImageScaled(picture, static_cast<float>(left), static_cast<float>(top), static_cast<float>(s), 0,
                         colour1, kDrawFxAlphaBlend);
}

}  // namespace lu

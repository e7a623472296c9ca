// What a text element asks of the running game: its session's fonts and canvas, the root's language
// texts, which text has the typing focus, and the Unicode font (Unicode mode, glyph table, glyph picture,
// TrueType file). Kept in one place so that the text behaviour knows the game root only through these few
// calls; in the file tools the root is a plain model root and every answer is "none".
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "elements/element_session.h"
#include "runtime/unicode_glyphs.h"

namespace lu {

class BitmapFont;
class Canvas2D;
class GameRoot;
class GameSession;
class TextureImage;
class TLUElement;

// The session's canvas, or null (no drawing).
Canvas2D* canvasOf(const TLUElement& element);
// The font of the session's font store with that name (any letter case), or null.
BitmapFont* findFontFor(const TLUElement& element, std::string_view name);
// The root's language text for a text id; "" when there is none or no game.
std::string lookupTextFor(const TLUElement& element, std::string_view id);
// Whether `element` is the text that typed characters go to.
bool hasTypingFocus(const TLUElement& element);

// The game's Unicode font as a text element uses it.
struct UnicodeFontView {
  bool unicodeMode = false;
  std::span<const GlyphMetrics> glyphs;  // indexed by character code; empty without a glyph table
  TextureImage* picture = nullptr;       // the glyph picture, when loaded
  std::filesystem::path trueTypeFile;    // the game's own TrueType font; empty when it has none
};
UnicodeFontView unicodeFontOf(const TLUElement& element);

}  // namespace lu

// The text element's questions to the running game, answered through the game root and its session.
#include "elements/text_root_link.h"

#include "media/fonts/font_store.h"
#include "runtime/game_root.h"
#include "runtime/game_session.h"

namespace lu {

Canvas2D* canvasOf(const TLUElement& element) {
  GameSession* session = sessionOf(element);
  // With no session there is nothing to draw on, so the result is null.
  return session != nullptr ? session->canvas() : nullptr;
}

BitmapFont* findFontFor(const TLUElement& element, std::string_view name) {
  GameSession* session = sessionOf(element);
  return session != nullptr ? session->fonts().FindFont(name) : nullptr;
}

std::string lookupTextFor(const TLUElement& element, std::string_view id) {
  GameRoot* root = gameRootOf(element);
  return root != nullptr ? root->LookupText(id) : std::string();
}

bool hasTypingFocus(const TLUElement& element) {
  GameRoot* root = gameRootOf(element);
  // Compares addresses: this is true only when the root's focused text is this very element
  // object.
  return root != nullptr && root->focusedText() == &element;
}

UnicodeFontView unicodeFontOf(const TLUElement& element) {
  UnicodeFontView view;
  GameRoot* root = gameRootOf(element);
  // With no root, or outside Unicode mode, the view keeps all its defaults: no glyphs, no picture
  // and no TrueType file.
  if (root == nullptr || !root->unicodeMode) return view;
  view.unicodeMode = true;
  // Without a glyph table the glyphs stay an empty span, and every Unicode width is then 0.
  if (root->glyphTable()) view.glyphs = root->glyphTable()->glyphs;
  // The picture comes from the session's picture store, looked up by the root's glyph picture
  // entry. It stays null when there is no entry.
  if (TLUIm* entry = root->glyphPicture()) view.picture = root->session().pictures().GetImage(entry);
  view.trueTypeFile = root->unicodeTrueTypeFile();
  return view;
}

}  // namespace lu

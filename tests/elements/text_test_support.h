// Shared pieces of the text element tests: a game session (optionally on the headless device) with the
// element behaviours installed, a screen holding text elements, a block font of solid glyphs whose sizes
// are known exactly, and the two places where the tests supply what the game root would read from the
// game's files (language texts, the Unicode font).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/bitmap.h"
#include "base/log.h"
#include "elements/element_behaviours.h"
#include "elements/text_element.h"
#include "gamedb/elements.h"
#include "media/fonts/font_record.h"
#include "media/fonts/image_record_writer.h"
#include "media/render/gl/create_device.h"
#include "runtime/game_session.h"

namespace lu::test {

// The block font: glyphs for 'A' .. 'W' in 10x10 cells (12x12 patterns with a transparent border); every
// glyph is a solid opaque white block of 6 columns by 10 rows at its cell's left edge. The table gives
// width 6 (the advance is 6 + the width correction 1 = 7) and height 10 - (k % 4) for glyph k, so 'A' is
// 10 tall, 'B' 9, 'C' 8, 'D' 7, 'E' 10 again ... and 'W' (glyph 22) 8. A space has no glyph and advances
// 0.3 * 10 = 3.
constexpr int kFirst = 'A';
constexpr int kGlyphs = 23;
constexpr int kAdvance = 7;
constexpr int kBlockWidth = 6;
constexpr int kSpaceAdvance = 3;

inline std::string textBlockFontRecord() {
  const int pattern = 12;
  Bitmap texture(pattern * kGlyphs, pattern, makeColor(255, 255, 255, 0));
  FontRecordHeader header;
  header.firstCharacter = static_cast<uint8_t>(kFirst);
  header.widthCorrection = 1;
  for (int k = 0; k < kGlyphs; ++k) {
    header.glyphs.push_back(GlyphSize{kBlockWidth, 10 - (k % 4)});
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < kBlockWidth; ++x) texture.at(k * pattern + 1 + x, 1 + y) = 0xFFFFFFFFu;
    }
  }
  ImageRecordLayout layout{pattern, pattern, 10, 10, kGlyphs};
  return buildFontRecord(header, buildImageRecord(layout, {texture}));
}

// A colour as eight hexadecimal digits, for failure messages.
inline std::string hexColour(uint32_t colour) { return strFormat("%08X", colour); }

// The language texts the root answers with. The root reads them from the game's language file; here they
// are given directly.
inline void supplyLanguageTexts(GameRoot& root, std::map<std::string, std::string> texts) {
  root.textSource = [texts = std::move(texts)](std::string_view id) {
    auto it = texts.find(std::string(id));
    return it != texts.end() ? it->second : std::string();
  };
}

// The Unicode font as the root finds it with the game: glyph table, glyph picture, TrueType file.
inline void supplyUnicodeFont(GameRoot& root, std::optional<UnicodeGlyphTable> glyphs, TLUIm* picture,
                              std::filesystem::path trueType) {
  root.setUnicodeFont(std::move(glyphs), picture, std::move(trueType));
}

// A session with the behaviours installed, a screen "Screen" at the origin and the block font "Blocks".
// With `drawing`, the session draws on a headless device (the test skips when there is none).
class TextSession {
 public:
  explicit TextSession(bool drawing, std::filesystem::path gameFolder = {}) {
    GameSessionSetup setup;
    setup.gameFolder = std::move(gameFolder);
    if (drawing) {
      std::string error;
      headless = createHeadlessCanvas(&error);
      if (!headless) {
        skipReason = "no headless device: " + error;
        return;
      }
      setup.device = headless->device.get();
      setup.canvas = headless->canvas.get();
    }
    session = std::make_unique<GameSession>(std::move(setup));
    registerElementBehaviours(session->root().services());
    screen = session->root().CreateChild("TLUScreen");
    screen->Id = "Screen";
    font = session->fonts().addFontFromRecord(textBlockFontRecord(), "Blocks");
  }
  ~TextSession() {
    session.reset();
    headless.reset();
  }

  GameRoot& root() { return session->root(); }

  // A text element under `parent` (the screen by default) with the block font.
  TextElement* addText(const std::string& id, TLUElement* parent = nullptr) {
    TLUElement* made = (parent != nullptr ? parent : screen)->CreateChild("TLUText");
    auto* text = dynamic_cast<TextElement*>(made);
    EXPECT_NE(text, nullptr) << "the factory makes text elements";
    if (text == nullptr) return nullptr;
    text->Id = id;
    text->setProperty("Font", std::string("Blocks"));
    return text;
  }

  // Clears to `background`, draws layer `layer` of the screen and reads the frame back.
  Bitmap drawScreen(uint32_t background, int32_t layer = 0) {
    headless->device->render([&] { screen->Render(layer, 0xFFFFFFFFu, 0, 0, 0); }, &background);
    return headless->device->readPixels();
  }

  std::unique_ptr<HeadlessCanvas> headless;
  std::unique_ptr<GameSession> session;
  TLUElement* screen = nullptr;
  BitmapFont* font = nullptr;
  std::string skipReason;
};

}  // namespace lu::test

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
#include "base/ini_file.h"
#include "base/log.h"
#include "elements/element_behaviours.h"
#include "elements/text_element.h"
#include "gamedb/elements.h"
#include "media/render/gl/create_device.h"
#include "runtime/game_session.h"
#include "text_block_font.h"

namespace lu::test {

// A colour as eight hexadecimal digits, for failure messages.
inline std::string hexColour(uint32_t colour) { return strFormat("%08X", colour); }

// The language texts the root answers with. The root reads them from the game's language file; here they
// are given directly.
inline void supplyLanguageTexts(GameRoot& root, std::map<std::string, std::string> texts) {
  // Written as the language file would hold them: "Section.Key" ids in their section, others in "Default".
  std::map<std::string, std::string> sections;
  for (const auto& [id, text] : texts) {
    const size_t dot = id.find('.');
    const std::string section = dot == std::string::npos ? "Default" : id.substr(0, dot);
    const std::string key = dot == std::string::npos ? id : id.substr(dot + 1);
    sections[section] += key + "=" + text + "\r\n";
  }
  std::string file;
  for (const auto& [section, lines] : sections) file += "[" + section + "]\r\n" + lines;
  root.texts().setLanguageFile(IniFile::parse(file, "test.lng"));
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

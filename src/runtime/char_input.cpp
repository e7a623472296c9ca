// Typed characters: into the focused text element (Unicode byte strings in Unicode mode, plain bytes
// otherwise, backspace removing one character), or, with no focus, into the cheat detector, which fires the
// root's "Cheat" event for every cheat word that ends the last ten characters typed.
#include "runtime/game_root.h"

namespace lu {
namespace {

constexpr uint32_t kBackspace = 8;

}  // namespace

void GameRoot::CharInput(uint32_t code) {
  if (TLUElement* text = focusedText()) {
    typeIntoFocusedText(*text, code);
  } else {
    detectCheats(code);
  }
}

void GameRoot::detectCheats(uint32_t code) {
  // A character beyond one byte cannot be part of a cheat word; it stands in the buffer as a byte no word
  // holds.
  cheatBuffer_.push_back(code < 256 ? static_cast<char>(code) : '\x01');
  if (cheatBuffer_.size() > kCheatBufferSize) cheatBuffer_.erase(0, 1);
  const std::string words = ";" + Cheats + ";";
  // Copied: a cheat script may type, or change the cheat words.
  const std::string typed = cheatBuffer_;
  for (size_t start = 0; start < typed.size(); ++start) {
    const std::string word = typed.substr(start);
    if (words.find(";" + word + ";") == std::string::npos) continue;
    lastCheat = word;
    runRootEvent("Cheat", exCheat);
  }
}

void GameRoot::typeIntoFocusedText(TLUElement& text, uint32_t code) {
  PropertyValue current;
  if (!text.getProperty("Text", current)) return;
  std::string bytes = valueToString(current);
  if (code == kBackspace) {
    if (bytes.empty()) return;
    const size_t size = bytes.size();
    const bool triple = unicodeMode && size >= 3 && bytes[size - 3] == '\x01';
    bytes.resize(size - (triple ? 3 : 1));
  } else if (unicodeMode) {
    if (code >= 32 && code <= 127) {
      bytes.push_back(static_cast<char>(code));
    } else if (code >= 128 && code <= 0xFFFF) {
      bytes.push_back('\x01');
      bytes.push_back(static_cast<char>(code & 0xFF));
      bytes.push_back(static_cast<char>(code >> 8));
    } else {
      return;
    }
  } else if (code >= 32 && code <= 255) {
    bytes.push_back(static_cast<char>(code));
  } else {
    return;
  }
  // Through the element's own setter, so that a text element lays itself out again.
  text.setProperty("Text", bytes);
}

}  // namespace lu

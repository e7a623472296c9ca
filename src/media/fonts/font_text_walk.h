// Walking a text the way bitmap fonts draw and measure it: inline colour tags are recognised (or skipped)
// and every other byte is one character. TextOut, TextWidth and TextHeight share this walk so that what is
// measured is exactly what is drawn.
//
// Tags, each ten bytes, recognised only when at least two characters follow (1-based position
// i < length - 10), at most one of each kind before a character and in this order:
//   "#$" + 8 hex digits  top colour      "&$" + 8 hex digits  bottom colour      "0x" + 8 hex digits  both
// The digits are a colour in the system layout (alpha high, red low); unreadable digits keep the colour.
#pragma once

#include <cstdint>
#include <string_view>

namespace lu {

struct TextColors {
  uint32_t top = 0;
  uint32_t bottom = 0;
};

// Reads "$" or "x" followed by exactly eight hexadecimal digits; false when `text` is anything else.
bool parseTagColor(std::string_view text, uint32_t& color);

// Calls `visit(unsigned char character, const TextColors& colors)` for each character of `text` that is not
// part of a recognised tag. With `tags` false every byte is a character. `colors` starts as given and
// changes as tags are met.
template <typename Visit>
void walkFontText(std::string_view text, bool tags, TextColors colors, Visit&& visit) {
  const size_t length = text.size();
  // A tag of `lead` then `second` at 0-based `pos`, and the 9 characters from pos + 1 as its value.
  auto tagAt = [&](size_t pos, char lead, char second) {
    return pos + 1 < length && text[pos] == lead && text[pos + 1] == second;
  };
  auto valueAt = [&](size_t pos, uint32_t& color) {
    uint32_t value = 0;
    if (parseTagColor(text.substr(pos + 1, 9), value)) color = value;
  };
  size_t pos = 0;
  while (pos < length) {
    // 1-based i < length - 10 is 0-based pos + 11 < length.
    if (tags && pos + 11 < length) {
      if (tagAt(pos, '#', '$')) {
        valueAt(pos, colors.top);
        pos += 10;
      }
      if (tagAt(pos, '&', '$')) {
        valueAt(pos, colors.bottom);
        pos += 10;
      }
      if (tagAt(pos, '0', 'x')) {
        uint32_t both = 0;
        if (parseTagColor(text.substr(pos + 1, 9), both)) colors.top = colors.bottom = both;
        pos += 10;
      }
      // Tags may eat the rest of the text; nothing is drawn past its end.
      if (pos >= length) break;
    }
    visit(static_cast<unsigned char>(text[pos]), static_cast<const TextColors&>(colors));
    ++pos;
  }
}

}  // namespace lu

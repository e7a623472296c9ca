// Colour values of inline font tags.
#include "media/fonts/font_text_walk.h"

namespace lu {

bool parseTagColor(std::string_view text, uint32_t& color) {
  // Exactly nine bytes are accepted: the lead character, then eight hexadecimal digits in either
  // letter case.
  if (text.size() != 9 || (text[0] != '$' && text[0] != 'x')) return false;
  uint32_t value = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    // Digits shift in from the most significant end, so "$FF0000FF" gives 0xFF0000FF. On failure
    // `color` is left untouched.
    value = (value << 4) | digit;
  }
  color = value;
  return true;
}

}  // namespace lu

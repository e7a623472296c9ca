// Reading one character of a game text.
#include "elements/text_chars.h"

namespace lu {

TextChar readTextChar(std::string_view text, size_t pos) {
  const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  if (byte(pos) != kUnicodeLead) return {byte(pos), 1};
  const size_t length = text.size() - pos >= 3 ? 3 : text.size() - pos;
  return {byte(pos + 1) | (byte(pos + 2) << 8), length};
}

}  // namespace lu

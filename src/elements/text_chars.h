// Characters of game texts: bytes, except that in Unicode mode the byte 1 introduces a 16-bit character
// held in the next two bytes, low byte first. Every scan of a text (line breaks, spaces, widths) steps over
// such a triple as one character, so that its code bytes are never taken for a space or a line break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lu {

constexpr unsigned char kUnicodeLead = 1;

struct TextChar {
  uint32_t code = 0;  // the byte, or the 16-bit code of a triple
  size_t length = 0;  // bytes it takes: 1 or 3 (fewer for a triple cut off by the end of the text)
};

// The character starting at `pos` (pos < text.size()). A triple cut short by the end of the text takes
// the bytes that remain, the missing ones counting as 0.
TextChar readTextChar(std::string_view text, size_t pos);

}  // namespace lu

// The Unicode byte-string form used in Unicode mode: a character below 128 is one byte, any other is the
// three bytes 0x01, low byte, high byte of its 16-bit code. Language texts, settings values and typed text
// are handed to the text elements in this form.
#pragma once

#include <string>
#include <string_view>

namespace lu {

std::string toUnicodeByteString(std::u16string_view text);

// The 16-bit characters of a byte string; a 0x01 byte followed by fewer than two bytes ends the text.
std::u16string fromUnicodeByteString(std::string_view bytes);

}  // namespace lu

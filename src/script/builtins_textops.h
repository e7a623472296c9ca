// Byte-string operations behind the string built-ins (`Copy`, `Poss`, `Insert`, `Delete`, `Trim...`,
// `Length` and `DelLastChar` in Unicode mode). Positions are 1-based as scripts write them; every
// position and count is clamped, so no argument can read outside the text. Independent of script values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lu {

// At most `count` bytes from position `from` (below 1 counts as 1); empty past the end or for count < 1.
std::string copyText(std::string_view text, int64_t from, int64_t count);
// 1-based position of the first occurrence of `needle`; 0 when there is none or the needle is empty.
size_t findText(std::string_view needle, std::string_view text);
// `source` inserted before position `index`; past the end appends, below 1 inserts at the front.
std::string insertText(std::string_view source, std::string_view text, int64_t index);
// `count` bytes removed from position `index`; unchanged when the index is outside the text.
std::string deleteText(std::string_view text, int64_t index, int64_t count);
// Bytes with codes up to 32 removed from the chosen ends.
std::string trimText(std::string_view text, bool left, bool right);

// Characters of a Unicode byte string: 0x01 and the two bytes after it are one character.
size_t unicodeLength(std::string_view text);
// The text without its last character: one byte, or in Unicode form the whole 0x01 triple it belongs to.
std::string dropLastCharacter(std::string_view text, bool unicodeForm);

}  // namespace lu

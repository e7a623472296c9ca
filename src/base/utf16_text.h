// 16-bit text for the INI layer and the Unicode mode: games store texts either as Windows-1251 bytes or, in
// files that start with a UTF-16LE byte-order mark, as 16-bit code units. These conversions are table-driven
// and lossless for every Windows-1251 byte, so a file read and written back keeps its bytes.
#pragma once

#include <string>
#include <string_view>

namespace lu {

// Windows-1251 bytes to UTF-16. The one unassigned byte, 0x98, maps to U+0098 so that it survives a round
// trip.
std::u16string cp1251ToUtf16(std::string_view text);

// UTF-16 to Windows-1251; a code unit with no Windows-1251 byte becomes '?'.
std::string utf16ToCp1251(std::u16string_view text);

// UTF-16 to UTF-8. Unpaired surrogates are encoded on their own (three bytes each) so nothing is lost.
std::string utf16ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; each malformed byte becomes U+FFFD; characters above U+FFFF become surrogate pairs.
std::u16string utf8ToUtf16(std::string_view text);

// The lower-case form of one code unit under the Windows-1251 letter rules (ASCII and the Cyrillic letters
// of the code page); every other code unit is returned unchanged.
char16_t lowerCaseUtf16(char16_t c);

}  // namespace lu

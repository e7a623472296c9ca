// Text encodings of game data: game texts and scripts are Windows-1251 byte strings; window titles,
// TrueType text and tool output are UTF-8. Conversion goes through iconv.
#pragma once

#include <string>
#include <string_view>

namespace lu {

// Windows-1251 bytes to UTF-8. Never fails: the one unassigned byte (0x98) becomes U+FFFD.
std::string cp1251ToUtf8(std::string_view text);

// UTF-8 to Windows-1251. Characters with no Windows-1251 byte become '?'; `lossless`, when given, says
// whether every character converted.
std::string utf8ToCp1251(std::string_view text, bool* lossless = nullptr);

bool isValidUtf8(std::string_view text);

// Letter case in Windows-1251, as the Windows code page defines it: ASCII letters and the Cyrillic letters
// (including Ё/ё, Ў/ў, І/і, Є/є, Ї/ї and the Serbian and Macedonian letters) change; everything else stays.
unsigned char cp1251Upper(unsigned char c);
unsigned char cp1251Lower(unsigned char c);
std::string cp1251UpperCase(std::string_view text);
std::string cp1251LowerCase(std::string_view text);

// Case-insensitive equality in Windows-1251.
bool cp1251EqualNoCase(std::string_view a, std::string_view b);

}  // namespace lu

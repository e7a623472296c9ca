// The glyph table of the Unicode bitmap font, "unicode\unicode.fnt": a count N, N lines "HEX ADVANCE" (the
// glyph of line k has glyph index k), then the glyph line kept whole. The root loads it with the Unicode
// font; text elements in Unicode mode measure and draw with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lu {

class GameFolders;

inline constexpr const char* kUnicodeGlyphTableFile = "unicode\\unicode.fnt";

struct GlyphMetrics {
  uint16_t index = 0;
  uint8_t advance = 0;  // the file's advance / 1.7, rounded half to even
};

struct UnicodeGlyphTable {
  std::vector<GlyphMetrics> glyphs;  // indexed by 16-bit character code, up to the highest code listed
  std::string glyphLine;
};

// Parses the file's text. A malformed file (a count that is not a number or above 65536, fewer glyph lines
// than counted, a code that is not hexadecimal or above FFFF, an advance that is not a number, negative, or
// above 255 after the division) gets a log line and nullopt: the Unicode font is not loaded. A missing
// glyph line only gets a log line.
std::optional<UnicodeGlyphTable> parseUnicodeGlyphTable(std::string_view text, std::string_view nameForLog);

// Reads "unicode\unicode.fnt" from the game folder; nullopt without a log line when there is none.
std::optional<UnicodeGlyphTable> loadUnicodeGlyphTable(const GameFolders& folders);

}  // namespace lu

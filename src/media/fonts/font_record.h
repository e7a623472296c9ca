// The glyph description at the front of a bitmap font record (kind 3 in the resource archive): the first
// character, the width correction, the glyph table; an image record with the glyph pictures follows it.
// BitmapFont parses it when loading; lufont and the tests build records with buildFontRecord.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lu {

struct GlyphSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const GlyphSize&) const = default;
};

struct FontRecordHeader {
  uint8_t firstCharacter = 32;
  int32_t widthCorrection = 0;
  std::vector<GlyphSize> glyphs;
  size_t imageOffset = 0;  // where the image record starts in the font record
};

// The fixed part before the glyph table: first character, width correction, an unused value, glyph count.
constexpr size_t kFontRecordFixedSize = 16;

// Parses the glyph description of `record`; nullopt with a log line naming `origin` and the offset when it is
// short or its glyph count is negative or larger than the record could hold.
std::optional<FontRecordHeader> parseFontRecordHeader(std::string_view record, std::string_view origin);

// The font record: the glyph description of `header` (its imageOffset is ignored) followed by `imageRecord`.
std::string buildFontRecord(const FontRecordHeader& header, std::string_view imageRecord);

}  // namespace lu

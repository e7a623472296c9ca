// Reading and writing the glyph description of bitmap font records, bounds-checked through ByteReader.
#include "media/fonts/font_record.h"

#include "base/byte_reader.h"
#include "base/log.h"

namespace lu {

std::optional<FontRecordHeader> parseFontRecordHeader(std::string_view record, std::string_view origin) {
  const std::string where(origin);
  ByteReader reader(record);
  // The four header values fill the 16-byte fixed part, and each glyph then takes 8 bytes.
  std::optional<uint32_t> first = reader.readUint32();  // only the low byte is the character
  std::optional<int32_t> widthCorrection = reader.readInt32();
  // The unused value is not read, but the record must still be long enough to contain it.
  const bool unusedRead = reader.skip(4);
  std::optional<int32_t> glyphCount = reader.readInt32();
  if (!first || !widthCorrection || !unusedRead || !glyphCount) {
    logWarning(
        strFormat("Font \"%s\": record too short for its header (%zu bytes)", where.c_str(), record.size()));
    return std::nullopt;
  }
  // Bounding the count by the remaining bytes / 8 means every glyph read below succeeds. A 40-byte
  // record leaves 24 bytes, so at most 3 glyphs fit.
  if (*glyphCount < 0 || static_cast<uint64_t>(*glyphCount) > reader.remaining() / 8) {
    logWarning(strFormat("Font \"%s\": glyph count %d at offset 12 does not fit in the record (%zu bytes)",
                         where.c_str(), *glyphCount, record.size()));
    return std::nullopt;
  }
  FontRecordHeader header;
  // A stored value of 0x141 gives the first character 0x41.
  header.firstCharacter = static_cast<uint8_t>(*first & 0xFF);
  header.widthCorrection = *widthCorrection;
  header.glyphs.reserve(static_cast<size_t>(*glyphCount));
  for (int32_t i = 0; i < *glyphCount; ++i) {
    GlyphSize glyph;
    glyph.width = reader.readInt32().value_or(0);
    glyph.height = reader.readInt32().value_or(0);
    header.glyphs.push_back(glyph);
  }
  header.imageOffset = reader.position();
  return header;
}

std::string buildFontRecord(const FontRecordHeader& header, std::string_view imageRecord) {
  ByteWriter out;
  out.writeUint32(header.firstCharacter);
  out.writeInt32(header.widthCorrection);
  // The unused header slot is written as 0 so the fixed part stays 16 bytes. The image offset
  // needs no field, because it follows from the glyph count.
  out.writeInt32(0);
  out.writeInt32(static_cast<int32_t>(header.glyphs.size()));
  for (const GlyphSize& glyph : header.glyphs) {
    out.writeInt32(glyph.width);
    out.writeInt32(glyph.height);
  }
  out.writeBytes(imageRecord);
  return out.take();
}

}  // namespace lu

// Reading an image record (the picture of a bitmap font in the resource archive) into a texture image:
// a 33-byte header of format, sizes and counts, then every texture's rows in the stored pixel format,
// converted to 32-bit colour as they are read. Sizes are checked against the data before anything is
// allocated, so a damaged record fails with a log line instead of a huge allocation.
#include "base/byte_reader.h"
#include "base/log.h"
#include "media/render/pixel_formats.h"
#include "media/render/texture_image.h"

namespace lu {

bool TextureImage::loadFromRecord(std::string_view record, std::string_view origin, size_t* consumed) {
  const std::string where(origin);
  auto fail = [&](const std::string& why, size_t offset) {
    logWarning(strFormat("Image record \"%s\": %s at offset %zu", where.c_str(), why.c_str(), offset));
    release();
    state_ = TextureState::Failed;
    return false;
  };
  ByteReader reader(record);
  const auto format = reader.readUint8();
  const auto patternW = reader.readInt32();
  const auto patternH = reader.readInt32();
  const auto visibleW = reader.readInt32();
  const auto visibleH = reader.readInt32();
  const auto patterns = reader.readInt32();
  const auto textureW = reader.readInt32();
  const auto textureH = reader.readInt32();
  const auto textures = reader.readInt32();
  if (!textures) return fail("header is cut short", reader.position());
  const int pixelSize = recordPixelSize(*format);
  if (pixelSize == 0) return fail(strFormat("unknown pixel format %u", unsigned{*format}), 0);

  setPatternSize(*patternW, *patternH);
  setVisibleSize(*visibleW, *visibleH);
  setPatternCount(*patterns);
  setTextureSize(*textureW, *textureH);
  setTextureCount(*textures);
  const size_t headerSize = reader.position();
  if (*textureW <= 0 || *textureH <= 0 || *textures < 0 || *textureW > kMaxTextureSide ||
      *textureH > kMaxTextureSide) {
    return fail(strFormat("bad texture size %dx%d x%d", *textureW, *textureH, *textures), headerSize);
  }
  const uint64_t rowBytes = static_cast<uint64_t>(*textureW) * static_cast<uint64_t>(pixelSize);
  const uint64_t dataBytes = rowBytes * static_cast<uint64_t>(*textureH) * static_cast<uint64_t>(*textures);
  if (dataBytes > reader.remaining()) {
    return fail(strFormat("pixel data needs %llu bytes, %zu remain",
                          static_cast<unsigned long long>(dataBytes), reader.remaining()),
                headerSize);
  }
  if (!create()) return fail("layout is invalid", headerSize);

  for (Texture& texture : textures_) {
    uint32_t* out = texture.texels.data();
    for (int y = 0; y < textureHeight_; ++y) {
      const auto row = reader.readBytes(static_cast<size_t>(rowBytes));
      if (!row) return fail("pixel rows are cut short", reader.position());
      const auto* bytes = reinterpret_cast<const uint8_t*>(row->data());
      for (int x = 0; x < textureWidth_; ++x) *out++ = recordPixelToColor(*format, bytes + x * pixelSize);
    }
  }
  if (consumed) *consumed = reader.position();
  finishFill();
  return true;
}

}  // namespace lu

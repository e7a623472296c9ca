// Serialising glyph textures as an image record in the 8-8-8-8 pixel format.
#include "media/fonts/image_record_writer.h"

#include "base/byte_reader.h"

namespace lu {

std::string buildImageRecord(const ImageRecordLayout& layout, const std::vector<Bitmap>& textures) {
  ByteWriter out;
  out.writeUint8(kImageRecordFormatArgb8888);
  out.writeInt32(layout.patternWidth);
  out.writeInt32(layout.patternHeight);
  out.writeInt32(layout.visibleWidth);
  out.writeInt32(layout.visibleHeight);
  out.writeInt32(layout.patternCount);
  const int width = textures.empty() ? 0 : textures.front().width;
  const int height = textures.empty() ? 0 : textures.front().height;
  out.writeInt32(width);
  out.writeInt32(height);
  out.writeInt32(static_cast<int32_t>(textures.size()));
  for (const Bitmap& texture : textures) {
    for (uint32_t pixel : texture.pixels) {
      // System layout keeps red low; the stored layout keeps blue low.
      const uint32_t stored = (pixel & 0xFF00FF00u) | ((pixel & 0xFFu) << 16) | ((pixel >> 16) & 0xFFu);
      out.writeUint32(stored);
    }
  }
  return out.take();
}

}  // namespace lu

// Filling a texture image from a bitmap that holds its patterns as a grid: pattern placement, the edge
// repeat into spare texels (so linear filtering at a pattern's border blends in no foreign colour) and the
// colour key. Used by the media store for every picture and by the pie shape.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/log.h"
#include "base/rounding.h"
#include "media/render/render_device.h"
#include "media/render/texture_image.h"

namespace lu {

namespace {

// The alpha a keyed pixel gets: 0 at the key colour, rising smoothly to full at the threshold distance;
// pixels farther away keep their own alpha.
uint32_t applyColorKey(uint32_t pixel, const ColorKey& key) {
  const double dr = (colorRed(pixel) - colorRed(key.color)) / 255.0;
  const double dg = (colorGreen(pixel) - colorGreen(key.color)) / 255.0;
  const double db = (colorBlue(pixel) - colorBlue(key.color)) / 255.0;
  const double distance = std::sqrt(dr * dr + dg * dg + db * db);
  const double threshold = key.tolerance / 57.73502692 + 0.025;
  if (distance > threshold) return pixel;
  const double alpha = (1.0 - std::cos(std::numbers::pi * distance / threshold)) / 2.0;
  const auto alphaByte = static_cast<uint32_t>(roundHalfEven(std::clamp(alpha, 0.0, 1.0) * 255.0));
  return (pixel & 0x00FFFFFFu) | (alphaByte << 24);
}

}  // namespace

bool TextureImage::loadFromBitmap(const Bitmap& source, std::optional<ColorKey> key) {
  if (source.empty() || source.pixels.size() < static_cast<size_t>(source.width) * source.height) {
    logWarning(strFormat("Image \"%s\": empty or damaged source picture", name_.c_str()));
    state_ = TextureState::Failed;
    return false;
  }
  if (!create()) return false;

  const int sourceColumns = source.width / patternWidth_;
  const int sourceRows = source.height / patternHeight_;
  const int available = std::min(patternCount_, sourceColumns * sourceRows);
  if (available < patternCount_) {
    logWarning(strFormat("Image \"%s\": the %dx%d picture holds %d of %d patterns of %dx%d", name_.c_str(),
                         source.width, source.height, available, patternCount_, patternWidth_,
                         patternHeight_));
  }
  const size_t stride = static_cast<size_t>(textureWidth_);
  for (int k = 0; k < available; ++k) {
    const int textureIndex = k / patternsPerTexture_;
    if (textureIndex >= textureCount_) break;
    const int slot = k % patternsPerTexture_;
    const int slotX = (slot % patternsPerRow_) * patternWidth_;
    const int slotY = (slot / patternsPerRow_) * patternHeight_;
    const int srcX = (k % sourceColumns) * patternWidth_;
    const int srcY = (k / sourceColumns) * patternHeight_;
    std::vector<uint32_t>& texels = textures_[static_cast<size_t>(textureIndex)].texels;
    for (int y = 0; y < patternHeight_; ++y) {
      uint32_t* row = &texels[static_cast<size_t>(slotY + y) * stride + static_cast<size_t>(slotX)];
      for (int x = 0; x < patternWidth_; ++x) {
        const uint32_t pixel = source.at(srcX + x, srcY + y);
        row[x] = key ? applyColorKey(pixel, *key) : pixel;
      }
    }
  }

  // Spare texels right of the last slot column and below the last slot row repeat the edge next to them.
  const int usedWidth = patternsPerRow_ * patternWidth_;
  const int usedHeight = patternsPerColumn_ * patternHeight_;
  for (Texture& texture : textures_) {
    std::vector<uint32_t>& texels = texture.texels;
    for (int y = 0; y < usedHeight; ++y) {
      uint32_t* row = &texels[static_cast<size_t>(y) * stride];
      std::fill(row + usedWidth, row + textureWidth_, row[usedWidth - 1]);
    }
    const uint32_t* lastRow = &texels[static_cast<size_t>(usedHeight - 1) * stride];
    for (int y = usedHeight; y < textureHeight_; ++y) {
      std::copy(lastRow, lastRow + textureWidth_, &texels[static_cast<size_t>(y) * stride]);
    }
  }

  finishFill();
  return true;
}

}  // namespace lu

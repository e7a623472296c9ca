// Texture image layout, creation, release, texel reading and the device copies of its textures.
// Filling from a bitmap is texture_fill.cpp, reading an image record image_record.cpp.
#include "media/render/texture_image.h"

#include "base/log.h"
#include "media/render/render_device.h"

namespace lu {

namespace {
// Total texels one image may hold (4 bytes each): far above any game picture, far below a damaged record's
// claims.
constexpr int64_t kMaxTexelsPerImage = int64_t{128} * 1024 * 1024;
}  // namespace

// Captures the device's lifetime token so that device() can tell later whether the device object
// still exists; with a null device the weak pointer stays empty, and device() returns null until
// deviceTexture adopts a fallback.
TextureImage::TextureImage(RenderDevice* device) : device_(device) {
  if (device_) deviceLifetime_ = device_->lifetime();
}

// Device handles are destroyed only while their device is alive, initialised and of the same
// generation; otherwise they are just forgotten.
TextureImage::~TextureImage() { freeDeviceTextures(); }

void TextureImage::setTextureSize(int width, int height) {
  textureWidth_ = width;
  textureHeight_ = height;
}
void TextureImage::setTextureCount(int count) { textureCount_ = count; }
void TextureImage::setPatternSize(int width, int height) {
  patternWidth_ = width;
  patternHeight_ = height;
}
void TextureImage::setVisibleSize(int width, int height) {
  visibleWidth_ = width;
  visibleHeight_ = height;
}
void TextureImage::setPatternCount(int count) { patternCount_ = count; }
// Clamps to 0..2, so 5 becomes 2 and -1 becomes 0.
void TextureImage::setQuality(int quality) { quality_ = quality < 0 ? 0 : (quality > 2 ? 2 : quality); }
void TextureImage::setAlphaLevel(int alphaLevel) {
  // Clamps to 0..3 in the same way.
  alphaLevel_ = alphaLevel < 0 ? 0 : (alphaLevel > 3 ? 3 : alphaLevel);
}
void TextureImage::setMipmapping(bool mipmapping) { mipmapping_ = mipmapping; }

// Returns null once the device object is destroyed, even though device_ still holds its address,
// so no call reaches a freed device.
RenderDevice* TextureImage::device() const { return deviceLifetime_.expired() ? nullptr : device_; }

// Pattern and visible sizes below 1 default to the texture size, and a pattern count below 1
// becomes every slot. For example, texture 256x256, pattern 64x32 and 3 textures give 4 per row, 8
// per column, 32 per texture and 96 patterns.
bool TextureImage::deriveLayout() {
  const char* fault = nullptr;
  if (textureWidth_ <= 0 || textureHeight_ <= 0) {
    fault = "texture size is not positive";
  } else if (textureWidth_ > kMaxTextureSide || textureHeight_ > kMaxTextureSide) {
    fault = "texture size is too large";
  } else if (textureCount_ < 0 || textureCount_ > kMaxTextureCount) {
    fault = "texture count is out of range";
  } else if (int64_t{textureWidth_} * textureHeight_ * textureCount_ > kMaxTexelsPerImage) {
    fault = "textures are too large in total";
  }
  if (!fault) {
    if (patternWidth_ <= 0) patternWidth_ = textureWidth_;
    if (patternHeight_ <= 0) patternHeight_ = textureHeight_;
    if (visibleWidth_ <= 0) visibleWidth_ = textureWidth_;
    if (visibleHeight_ <= 0) visibleHeight_ = textureHeight_;
    if (patternWidth_ > textureWidth_ || patternHeight_ > textureHeight_) {
      fault = "pattern is larger than the texture";
    } else if (visibleWidth_ > patternWidth_ || visibleHeight_ > patternHeight_) {
      fault = "visible size is larger than the pattern";
    }
  }
  // The logged sizes already include the defaults filled in above.
  if (fault) {
    logWarning(
        strFormat("Image \"%s\": cannot be created: %s (texture %dx%d x%d, pattern %dx%d, visible %dx%d)",
                  name_.c_str(), fault, textureWidth_, textureHeight_, textureCount_, patternWidth_,
                  patternHeight_, visibleWidth_, visibleHeight_));
    return false;
  }
  patternsPerRow_ = textureWidth_ / patternWidth_;
  patternsPerColumn_ = textureHeight_ / patternHeight_;
  patternsPerTexture_ = patternsPerRow_ * patternsPerColumn_;
  if (patternCount_ <= 0) patternCount_ = patternsPerTexture_ * textureCount_;
  return true;
}

bool TextureImage::allocateTextures() {
  // Frees the old device handles first so that re-creating an image does not leave textures behind
  // on the device.
  freeDeviceTextures();
  textures_.clear();
  textures_.resize(static_cast<size_t>(textureCount_));
  const size_t count = static_cast<size_t>(textureWidth_) * static_cast<size_t>(textureHeight_);
  for (Texture& texture : textures_) {
    // Each texture gets zeroed colour and alpha planes of width*height entries; loadFromBitmap
    // fills them next and then calls finishFill.
    texture.texels.assign(count, 0u);
    texture.alpha.assign(count, 0u);
  }
  return true;
}

bool TextureImage::create() {
  // A ready image is released first, so calling create again drops both its texels and its device
  // textures.
  if (state_ == TextureState::Ready) release();
  if (!deriveLayout()) {
    state_ = TextureState::Failed;
    return false;
  }
  allocateTextures();
  state_ = TextureState::Ready;
  return true;
}

void TextureImage::freeDeviceTextures() {
  RenderDevice* owner = device();
  for (Texture& texture : textures_) {
    // Handles from an earlier generation or from a destroyed device no longer exist on the device,
    // so they are only zeroed.
    if (texture.handle != 0 && owner && owner->initialized() && texture.generation == owner->generation()) {
      owner->destroyTexture(texture.handle);
    }
    texture.handle = 0;
  }
}

void TextureImage::release() {
  freeDeviceTextures();
  textures_.clear();
  // Also returns the memory; afterwards hasTexture is false, so reads give 0 until create runs
  // again.
  textures_.shrink_to_fit();
  state_ = TextureState::Released;
}

bool TextureImage::hasTexture(int textureIndex) const {
  return state_ == TextureState::Ready && textureIndex >= 0 &&
         textureIndex < static_cast<int>(textures_.size());
}

uint32_t TextureImage::GetPixel(int x, int y, int textureIndex) const {
  if (!hasTexture(textureIndex) || x < 0 || y < 0 || x >= textureWidth_ || y >= textureHeight_) return 0;
  const Texture& texture = textures_[static_cast<size_t>(textureIndex)];
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(textureWidth_) + static_cast<size_t>(x);
  // The CPU colours exist only until the first upload; after that the texel is read back from the
  // device, which is slow.
  if (!texture.texels.empty()) return texture.texels[at];
  RenderDevice* owner = device();
  // A stale handle cannot be read, so 0 is returned.
  if (texture.handle == 0 || !owner || !owner->initialized() || texture.generation != owner->generation()) {
    return 0;
  }
  return owner->readTexel(texture.handle, x, y);
}

uint8_t TextureImage::GetAlpha(int x, int y, int textureIndex) const {
  if (!hasTexture(textureIndex) || x < 0 || y < 0 || x >= textureWidth_ || y >= textureHeight_) return 0;
  const Texture& texture = textures_[static_cast<size_t>(textureIndex)];
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(textureWidth_) + static_cast<size_t>(x);
  // The alpha plane is kept after upload, so alpha reads never touch the device.
  return at < texture.alpha.size() ? texture.alpha[at] : 0;
}

size_t TextureImage::cpuBytes() const {
  size_t bytes = 0;
  for (const Texture& texture : textures_) {
    // Counts capacity rather than size; uploaded textures have shrunk their texel plane to
    // nothing.
    bytes += texture.texels.capacity() * sizeof(uint32_t) + texture.alpha.capacity();
  }
  return bytes;
}

void TextureImage::finishFill() {
  for (Texture& texture : textures_) {
    texture.alpha.resize(texture.texels.size());
    // Alpha is taken from the final colours, after any colour key.
    for (size_t i = 0; i < texture.texels.size(); ++i) texture.alpha[i] = colorAlpha(texture.texels[i]);
  }
  // Uploads now where possible; without an initialised device the texels stay for a later
  // deviceTexture call.
  for (int i = 0; i < textureCount_; ++i) deviceTexture(i);
}

// `pixels` must hold textureWidth_*textureHeight_ values.
bool TextureImage::setTexels(int textureIndex, const uint32_t* pixels) {
  if (!pixels || !hasTexture(textureIndex)) return false;
  Texture& texture = textures_[static_cast<size_t>(textureIndex)];
  const size_t count = static_cast<size_t>(textureWidth_) * static_cast<size_t>(textureHeight_);
  texture.alpha.resize(count);
  for (size_t i = 0; i < count; ++i) texture.alpha[i] = colorAlpha(pixels[i]);
  RenderDevice* owner = device();
  // With a current device copy the pixels go straight to the device and no CPU colours are kept.
  if (texture.handle != 0 && owner && owner->initialized() && texture.generation == owner->generation()) {
    texture.texels.clear();
    texture.texels.shrink_to_fit();
    return owner->uploadTexture(texture.handle, textureWidth_, textureHeight_, pixels);
  }
  // No device copy yet: keep the colours until the first draw uploads them.
  texture.texels.assign(pixels, pixels + count);
  return true;
}

// Returns the current handle, creating and uploading it on first use or after the device
// generation changes.
TextureHandle TextureImage::deviceTexture(int textureIndex, RenderDevice* fallback) {
  if (!hasTexture(textureIndex)) return 0;
  RenderDevice* owner = device();
  if (!owner) {
    if (!fallback) return 0;
    // The old device is gone (or there never was one): its handles died with it.
    for (Texture& texture : textures_) texture.handle = 0;
    // Adopting the fallback rebinds the whole image, which is why every handle was cleared just
    // above.
    device_ = fallback;
    deviceLifetime_ = fallback->lifetime();
    owner = fallback;
  }
  if (!owner->initialized()) return 0;
  Texture& texture = textures_[static_cast<size_t>(textureIndex)];
  if (texture.handle != 0 && texture.generation == owner->generation()) return texture.handle;
  // The colours went to a device that no longer exists: there is nothing left to upload.
  if (texture.texels.empty()) {
    if (!reportedLost_) {
      logWarning(strFormat("Image \"%s\": its textures went with an earlier device", name_.c_str()));
      reportedLost_ = true;
    }
    texture.handle = 0;
    return 0;
  }
  texture.handle = owner->createTexture(textureWidth_, textureHeight_, mipmapping_);
  // A refused texture leaves the handle at 0, so the next call tries again.
  texture.generation = owner->generation();
  if (texture.handle == 0) {
    logWarning(strFormat("Image \"%s\": the device refused a %dx%d texture", name_.c_str(), textureWidth_,
                         textureHeight_));
    return 0;
  }
  if (!owner->uploadTexture(texture.handle, textureWidth_, textureHeight_, texture.texels.data())) {
    // The texels are kept on failure, so a later call can retry the upload.
    owner->destroyTexture(texture.handle);
    texture.handle = 0;
    return 0;
  }
  // The device holds the colours now; only the alpha plane stays.
  texture.texels.clear();
  texture.texels.shrink_to_fit();
  return texture.handle;
}

}  // namespace lu

// A picture on device textures: a grid of equal patterns (frames or glyphs) spread over one or more
// textures, each pattern with a visible part centred in it. The media store fills images from decoded
// bitmaps, the font store from image records; the canvas draws them; scripts read texels through GetPixel.
// Pictures live on the device: the colour texels are kept on the CPU only until their texture is uploaded
// (an image made without a device keeps them until it is first drawn). What stays is the alpha plane, one
// byte per texel, for hit tests; the rare colour read (GetPixel) reads the texel back from the device.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "media/render/render_types.h"

namespace lu {

class RenderDevice;

enum class TextureState { NotCreated, Ready, Released, Failed };

// Makes pixels near `color` transparent when textures are filled from a bitmap.
struct ColorKey {
  uint32_t color = 0;  // system layout; alpha ignored
  double tolerance = 0;
};

// Largest texture side and texture count an image accepts (bad records must not make huge allocations).
constexpr int kMaxTextureSide = 8192;
constexpr int kMaxTextureCount = 4096;

class TextureImage {
 public:
  // `device` may be null: the image then lives on the CPU only until a canvas draws it, which attaches the
  // canvas's device.
  explicit TextureImage(RenderDevice* device = nullptr);
  ~TextureImage();
  TextureImage(const TextureImage&) = delete;
  TextureImage& operator=(const TextureImage&) = delete;

  // --- settings, made before the image is created ---
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  void setTextureSize(int width, int height);
  void setTextureCount(int count);
  void setPatternSize(int width, int height);
  void setVisibleSize(int width, int height);
  void setPatternCount(int count);
  void setQuality(int quality);        // 0..2, default 2 (kept for callers; every texture is RGBA8)
  void setAlphaLevel(int alphaLevel);  // 0..3, default 2
  void setMipmapping(bool mipmapping);

  // --- creation ---
  // Checks the sizes and computes the derived values: a pattern or visible size of 0 or less becomes the
  // texture size, a pattern count of 0 or less patterns per texture times texture count. False (logged)
  // when the texture size is not positive, a pattern exceeds the texture or the visible part the pattern.
  bool deriveLayout();
  // deriveLayout, then fresh transparent-black textures. State Ready on success, Failed otherwise.
  bool create();
  // create, then places the patterns of `source` (a grid of pattern-sized cells, left to right, top to
  // bottom) into the textures: each pattern at the top-left of its slot, the slot's spare columns and rows
  // repeating the pattern's edge pixels; pixels near the colour key (when given) lose alpha smoothly.
  bool loadFromBitmap(const Bitmap& source, std::optional<ColorKey> key = std::nullopt);
  // Reads an image record (pixel format, sizes, counts, then every texture's rows) and creates the image
  // from it. `origin` names the data in log lines. A short or malformed record fails and releases all.
  // On success `*consumed` (when given) is the record's length in bytes.
  bool loadFromRecord(std::string_view record, std::string_view origin, size_t* consumed = nullptr);
  // Frees textures and CPU copies; state Released.
  void release();

  // --- reading ---
  // The texel at (x, y) of texture `textureIndex` in the system colour layout, read back from the device
  // once the texture is there; 0 when there is no such texel or it cannot be read (the device is gone):
  // callers need not check bounds, a miss is simply 0.
  uint32_t GetPixel(int x, int y, int textureIndex) const;
  // The alpha (0..255) of that texel, from the CPU's alpha plane; 0 for a miss. For hit tests.
  uint8_t GetAlpha(int x, int y, int textureIndex) const;
  // Replaces the texels of one texture (width*height pixels) and refreshes its device copy.
  bool setTexels(int textureIndex, const uint32_t* pixels);
  // Bytes of texel data held on the CPU side (alpha planes, and colour copies not yet uploaded).
  size_t cpuBytes() const;

  TextureState state() const { return state_; }
  bool ready() const { return state_ == TextureState::Ready; }
  int quality() const { return quality_; }
  int alphaLevel() const { return alphaLevel_; }
  bool mipmapping() const { return mipmapping_; }
  int textureWidth() const { return textureWidth_; }
  int textureHeight() const { return textureHeight_; }
  int textureCount() const { return textureCount_; }
  int patternWidth() const { return patternWidth_; }
  int patternHeight() const { return patternHeight_; }
  int visibleWidth() const { return visibleWidth_; }
  int visibleHeight() const { return visibleHeight_; }
  int patternCount() const { return patternCount_; }
  int patternsPerRow() const { return patternsPerRow_; }
  int patternsPerColumn() const { return patternsPerColumn_; }
  int patternsPerTexture() const { return patternsPerTexture_; }

  // --- for the canvas ---
  // The device texture of `textureIndex`, uploaded now when the device has none of it yet; 0 on failure.
  // An image without a device adopts `fallback`.
  TextureHandle deviceTexture(int textureIndex, RenderDevice* fallback = nullptr);
  RenderDevice* device() const;

 private:
  struct Texture {
    std::vector<uint32_t> texels;  // colour copy, kept only until the device has the texture
    std::vector<uint8_t> alpha;    // alpha plane, kept while the image is ready
    TextureHandle handle = 0;
    uint32_t generation = 0;
  };
  void freeDeviceTextures();
  bool allocateTextures();
  bool hasTexture(int textureIndex) const;
  // After the loaders have written `texels`: makes the alpha planes and uploads every texture (the colour
  // copies go once uploaded).
  void finishFill();

  std::string name_ = "[unnamed]";
  RenderDevice* device_ = nullptr;
  std::weak_ptr<const int> deviceLifetime_;
  TextureState state_ = TextureState::NotCreated;
  int quality_ = 2;
  int alphaLevel_ = 2;
  bool mipmapping_ = false;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  int textureCount_ = 1;
  int patternWidth_ = 0;
  int patternHeight_ = 0;
  int visibleWidth_ = 0;
  int visibleHeight_ = 0;
  int patternCount_ = 0;
  int patternsPerRow_ = 0;
  int patternsPerColumn_ = 0;
  int patternsPerTexture_ = 0;
  std::vector<Texture> textures_;
  bool reportedLost_ = false;
};

}  // namespace lu

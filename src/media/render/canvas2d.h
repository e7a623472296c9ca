// The 2D canvas every element, particle system and bitmap font draws through. It turns drawing requests
// into batches of pre-transformed triangles and lines and hands each batch to the device when the room,
// the primitive kind, the draw effect code, the image or the texture changes, or when the scene ends.
// Colours are in the system layout (red in the low byte); draw effect codes hold the blend source factor,
// destination factor and operation in bits 0-7, 8-15 and 16-23 (1 copy, 1284 alpha blend, 260 additive).
#pragma once

#include <cstdint>
#include <vector>

#include "media/render/render_device.h"
#include "media/render/render_types.h"

namespace lu {

class TextureImage;

// Draw effect codes the system uses.
constexpr uint32_t kDrawFxCopy = 1;
constexpr uint32_t kDrawFxAlphaBlend = 1284;
constexpr uint32_t kDrawFxAdditive = 260;
// Vertex colours modulate the texture; callers pass it clear. The canvas sets it on every draw (opaque
// white corners modulate to the texel itself), so a change of colour alone never ends a batch.
constexpr uint32_t kDrawFxModulate = 1u << 28;

// Counters of the current (or, after end-scene, the last) frame.
struct CanvasFrameStats {
  int batches = 0;
  int vertices = 0;
  int primitives = 0;
};

class Canvas2D : public DeviceListener {
 public:
  // Subscribes to `device`; when the device is already initialised the canvas initialises at once.
  explicit Canvas2D(RenderDevice* device);
  ~Canvas2D() override;

  // --- settings ---
  int VertexCache() const { return vertexCache_; }
  // Rounds up to a multiple of 4 and clamps to 512..65536; ignored (false) while initialised.
  bool SetVertexCache(int vertices);
  bool Antialias() const { return antialias_; }
  // Draws textures with linear (true) or point (false) filtering; a change flushes first, setting the
  // current value again does nothing.
  void SetAntialias(bool value);
  bool Dithering() const { return dithering_; }
  // A change flushes first; setting the current value again does nothing.
  void SetDithering(bool value);
  bool AlphaTesting() const { return alphaTesting_; }
  // Ignored (false) while initialised.
  bool SetAlphaTesting(bool value);
  bool initialized() const { return initialized_; }

  // --- drawing (x, y in back-buffer pixels; `code` a draw effect code) ---
  void DrawImage(TextureImage* image, float x, float y, int pattern, uint32_t color, uint32_t code);
  // Width and height are the visible size times `scale`, each rounded to an integer.
  void DrawImageScaled(TextureImage* image, float x, float y, float scale, int pattern, uint32_t color,
                       uint32_t code);
  // Visible size times `scale`, centred on (x, y), turned by `angle` radians (clockwise on screen).
  void DrawImageRotated(TextureImage* image, float x, float y, float angle, float scale, int pattern,
                        uint32_t color, uint32_t code);
  // The general textured quad; every image draw ends here.
  void DrawImageQuad(TextureImage* image, const PointQuad& quad, const PatternSelection& selection,
                     const ColorQuad& colors, uint32_t code);
  void FillRect(float x, float y, int width, int height, uint32_t color, uint32_t code);
  // One-pixel outline covering exactly columns x .. x+width-1 and rows y .. y+height-1.
  void FrameRect(float x, float y, int width, int height, uint32_t color, uint32_t code);
  void FillFrameRect(float x, float y, int width, int height, uint32_t fillColor, uint32_t outlineColor,
                     uint32_t code);
  void FillQuad(const PointQuad& quad, const ColorQuad& colors, uint32_t code);
  // Outline of a quad with its corner colours (each edge from corner i to corner i+1).
  void FrameQuad(const PointQuad& quad, const ColorQuad& colors, uint32_t code);
  // One line from `a` to `b` (the pixel at `b` excluded), colours interpolated.
  void DrawLine(PointF a, PointF b, uint32_t colorA, uint32_t colorB, uint32_t code);
  void FillTriangle(PointF a, PointF b, PointF c, uint32_t color, uint32_t code);

  // The device viewport. Setting flushes first; the rectangle is clamped to the back buffer.
  ClipRect GetClipRect() const;
  void SetClipRect(const ClipRect& rect);

  // Sends the pending batch to the device.
  void Flush();
  CanvasFrameStats frameStats() const { return stats_; }

  // --- device events ---
  bool onDeviceInitialize() override;
  void onDeviceBeginScene() override;
  void onDeviceEndScene() override;
  void onDeviceLost() override;
  void onDeviceReset() override;
  void onDeviceFinalize() override;

 private:
  // Makes room for `vertexCount` vertices and `indexCount` indices of `kind`, changing code and texture
  // as needed; false when nothing can be drawn (canvas not initialised).
  bool requestRoom(PrimitiveKind kind, int vertexCount, int indexCount, uint32_t code, TextureImage* image,
                   int textureIndex);
  void resetStates();
  void applyDrawFx(uint32_t code);
  void addQuad(const PointQuad& quad, const ColorQuad& colors, const PointF* uv);
  void addLine(PointF a, PointF b, uint32_t colorA, uint32_t colorB);

  int vertexCache_ = 4096;
  bool antialias_ = true;
  bool dithering_ = false;
  bool alphaTesting_ = true;
  bool initialized_ = false;
  bool deviceLost_ = false;
  bool sceneBegun_ = false;

  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  int vertexCount_ = 0;
  int indexCount_ = 0;
  int primitiveCount_ = 0;
  PrimitiveKind kind_ = PrimitiveKind::None;
  bool onlyQuads_ = true;  // the batch holds quads only: its indices are the fixed quad pattern
  TextureImage* image_ = nullptr;
  int textureIndex_ = -2;  // -2 nothing chosen yet, -1 no texture
  int64_t code_ = -1;      // -1 nothing applied yet
  BatchState batchState_;
  CanvasFrameStats stats_;
  std::vector<uint32_t> reportedCodes_;  // malformed draw effect codes already logged
};

}  // namespace lu

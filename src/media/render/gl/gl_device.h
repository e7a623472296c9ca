// The OpenGL 3.3 core device: a 1024x768 framebuffer object whose alpha stays opaque as the back buffer,
// vertex and index ring buffers that batches append to, a fixed quad index buffer, one shader program,
// textures as RGBA8, and the execution of the canvas's batches. The context comes from a provider (SDL window
// or headless EGL); with a window, present() scales the target into the window with letterboxing.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <optional>
#include <unordered_set>

#include "media/render/gl/context_provider.h"
#include "media/render/gl/gl_program.h"
#include "media/render/render_device.h"

namespace lu {

class GlDevice final : public RenderDevice {
 public:
  GlDevice(std::unique_ptr<GlContextProvider> provider, bool windowed);
  ~GlDevice() override;

  void clear(uint32_t color) override;
  bool present() override;
  bool setWindowed(bool windowed) override;
  void setCaption(std::string_view caption) override;
  bool windowToTarget(int windowX, int windowY, int& targetX, int& targetY) const override;

  TextureHandle createTexture(int width, int height, bool mipmaps) override;
  bool uploadTexture(TextureHandle texture, int width, int height, const uint32_t* pixels) override;
  void destroyTexture(TextureHandle texture) override;
  uint32_t readTexel(TextureHandle texture, int x, int y) override;
  int maxTextureSize() const override { return maxTextureSize_; }

  void drawBatch(const BatchState& state, PrimitiveKind kind, std::span<const Vertex> vertices,
                 std::span<const uint16_t> indices, IndexPattern pattern = IndexPattern::Listed) override;
  void setViewport(const ClipRect& rect) override;
  ClipRect viewport() const override { return viewport_; }
  StreamStats streamStats() const override { return streamStats_; }
  Bitmap readPixels() override;
  bool readPixelsInto(Bitmap& picture) override;

 protected:
  bool createContext(std::string& error) override;
  void destroyContext() override;

 private:
  // Makes this device's context the current one (several devices may live in one process).
  void ensureCurrent();
  void applyState(const BatchState& state);
  void applyScissor();
  void releaseGlObjects();

  // A streaming buffer written front to back: each batch appends what it uses without waiting for the
  // draws still reading earlier parts; when the end is reached the storage is orphaned and writing
  // starts again at 0.
  struct RingBuffer {
    GLenum target = 0;
    GLuint buffer = 0;
    size_t capacity = 0;  // bytes
    size_t offset = 0;    // next free byte
  };
  // Copies `bytes` into `ring` at an offset that is a multiple of `align`, and returns that offset.
  size_t appendToRing(RingBuffer& ring, const void* data, size_t bytes, size_t align);

  static inline GlDevice* current_ = nullptr;  // the device whose context is current
  std::unique_ptr<GlContextProvider> provider_;
  bool contextReady_ = false;
  GlProgram program_;
  GLuint framebuffer_ = 0;
  GLuint colorBuffer_ = 0;
  GLuint texelReadFramebuffer_ = 0;  // made on the first texel read
  GLuint vertexArray_ = 0;
  RingBuffer vertexRing_;
  RingBuffer indexRing_;
  GLuint quadIndexBuffer_ = 0;  // the quad pattern for the largest batch, made once
  GLuint samplerPoint_ = 0;
  GLuint samplerLinear_ = 0;
  GLuint boundIndexBuffer_ = 0;
  StreamStats streamStats_;
  int maxTextureSize_ = 0;
  ClipRect viewport_;
  std::optional<BatchState> appliedState_;
  PrimitiveKind appliedKind_ = PrimitiveKind::None;
  std::unordered_set<GLuint> liveTextures_;
};

}  // namespace lu

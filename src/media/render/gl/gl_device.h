// The OpenGL 3.3 core device: a 1024x768 RGB8 framebuffer object (no alpha) as the back buffer, one streaming
// vertex and index buffer, one shader program, textures as RGBA8, and the execution of the canvas's
// batches. The context comes from a provider (SDL window or headless EGL); with a window, present()
// scales the target into the window with letterboxing.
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
  int maxTextureSize() const override { return maxTextureSize_; }

  void drawBatch(const BatchState& state, PrimitiveKind kind, std::span<const Vertex> vertices,
                 std::span<const uint16_t> indices) override;
  void setViewport(const ClipRect& rect) override;
  ClipRect viewport() const override { return viewport_; }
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

  static inline GlDevice* current_ = nullptr;  // the device whose context is current
  std::unique_ptr<GlContextProvider> provider_;
  bool contextReady_ = false;
  GlProgram program_;
  GLuint framebuffer_ = 0;
  GLuint colorBuffer_ = 0;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLuint samplerPoint_ = 0;
  GLuint samplerLinear_ = 0;
  size_t vertexBufferBytes_ = 0;
  size_t indexBufferBytes_ = 0;
  int maxTextureSize_ = 0;
  ClipRect viewport_;
  std::optional<BatchState> appliedState_;
  PrimitiveKind appliedKind_ = PrimitiveKind::None;
  std::unordered_set<GLuint> liveTextures_;
};

}  // namespace lu

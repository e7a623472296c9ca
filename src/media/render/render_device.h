// The device interface under the 2D rendering layer: one 1024x768 render target, scenes, present, device
// textures, execution of the canvas's batches, the viewport, reading the target back and saving it as PNG.
// The shell owns one; the canvas, image store and font store subscribe to its events (DeviceListener).
// Backends (OpenGL through an SDL window or headless EGL) live in gl/; this layer makes no graphics calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "media/render/render_types.h"

namespace lu {

// The start-up message shown when the rendering device cannot be created.
inline constexpr std::string_view kDeviceFailedMessage = "Failed initializing Prism device!";

class RenderDevice;

// Receives the device's events. Subscribing happens in the constructor; the subscription ends in the
// destructor or when the device goes away first (then device() becomes null).
class DeviceListener {
 public:
  explicit DeviceListener(RenderDevice* device);
  virtual ~DeviceListener();
  DeviceListener(const DeviceListener&) = delete;
  DeviceListener& operator=(const DeviceListener&) = delete;

  RenderDevice* device() const { return device_; }

  // After the device is created. Returning false refuses it, which finalises the device.
  virtual bool onDeviceInitialize() { return true; }
  virtual void onDeviceBeginScene() {}
  virtual void onDeviceEndScene() {}
  virtual void onDeviceLost() {}
  virtual void onDeviceReset() {}
  // Before the device's resources go away: free everything made on it.
  virtual void onDeviceFinalize() {}

 private:
  friend class RenderDevice;
  RenderDevice* device_;
};

class RenderDevice {
 public:
  RenderDevice() = default;
  virtual ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // Creates the context and the render target and publishes the initialise event. False with lastError()
  // set (starting with kDeviceFailedMessage) when anything fails; never throws.
  bool initialize();
  // Publishes finalise and frees the context. Safe to call twice.
  void finalize();
  bool initialized() const { return initialized_; }
  const std::string& lastError() const { return lastError_; }

  // Increases at every successful initialize(): texture handles of an older generation are gone.
  uint32_t generation() const { return generation_; }
  // Expires when the device object is destroyed; lets texture images outlive it safely.
  std::weak_ptr<const int> lifetime() const { return lifetime_; }

  int width() const { return kBackBufferWidth; }
  int height() const { return kBackBufferHeight; }

  // --- frame ---
  // Fills the whole target with `color` (system layout). The target has no alpha channel: the colour's
  // alpha is dropped, and blending reads destination alpha as 1.
  virtual void clear(uint32_t color) = 0;
  // Publishes begin-scene; the canvas resets its state at its next draw.
  void beginScene();
  // Publishes end-scene (the canvas flushes), then ends the scene.
  void endScene();
  bool inScene() const { return inScene_; }
  // clear (when `clearColor` is given), begin scene, `draw`, end scene. Does not present.
  void render(const std::function<void()>& draw, const uint32_t* clearColor = nullptr);
  // Shows the finished frame (windowed: scaled to the window with letterboxing). False on failure.
  virtual bool present() = 0;

  // --- window mode (headless devices accept and remember the flag) ---
  virtual bool windowed() const { return windowed_; }
  // Switches between a window and desktop full screen at run time; publishes lost and reset around it.
  virtual bool setWindowed(bool windowed);
  virtual void setCaption(std::string_view caption) { (void)caption; }
  // Maps a window pixel to a back-buffer pixel through the letterbox; false when outside the picture.
  virtual bool windowToTarget(int windowX, int windowY, int& targetX, int& targetY) const;

  // --- textures (RGBA8 on the device; pixels in the system colour layout, top row first) ---
  // 0 when the size is not positive or exceeds maxTextureSize(), or the device refuses.
  virtual TextureHandle createTexture(int width, int height, bool mipmaps) = 0;
  // Replaces the whole texture's contents with width*height pixels.
  virtual bool uploadTexture(TextureHandle texture, int width, int height, const uint32_t* pixels) = 0;
  virtual void destroyTexture(TextureHandle texture) = 0;
  // One texel of a texture (system layout); 0 when it cannot be read. Slow: for rare colour reads.
  virtual uint32_t readTexel(TextureHandle texture, int x, int y) = 0;
  virtual int maxTextureSize() const = 0;

  // --- drawing ---
  // Draws `indices` (16-bit, into `vertices`) as `kind` with `state`. With IndexPattern::Quads the
  // indices are the fixed quad pattern and the device may use its own copy of it. Ignored outside
  // initialisation.
  virtual void drawBatch(const BatchState& state, PrimitiveKind kind, std::span<const Vertex> vertices,
                         std::span<const uint16_t> indices, IndexPattern pattern = IndexPattern::Listed) = 0;
  // The clip rectangle; drawing outside it leaves the target untouched. Clamped to the target.
  virtual void setViewport(const ClipRect& rect) = 0;
  virtual ClipRect viewport() const = 0;

  // Bytes of vertices and indices handed to the graphics driver, and how often a streaming buffer was
  // replaced by fresh storage, since the device was created.
  struct StreamStats {
    uint64_t vertexBytes = 0;
    uint64_t indexBytes = 0;
    uint64_t orphanings = 0;
  };
  virtual StreamStats streamStats() const { return {}; }

  // --- read-back ---
  // The target as RGBA (system layout, alpha always 255), top row first; empty when not initialised.
  virtual Bitmap readPixels() = 0;
  // Like readPixels(), into a caller's bitmap whose storage is reused from frame to frame; false when
  // the device cannot read (the bitmap is then left empty).
  virtual bool readPixelsInto(Bitmap& picture) = 0;
  // Writes readPixels() as a PNG file; false (and logged) on failure.
  bool savePng(const std::string& path);

 protected:
  // Backend hooks for initialize / finalize / scenes.
  virtual bool createContext(std::string& error) = 0;
  virtual void destroyContext() = 0;
  virtual void backendBeginScene() {}
  virtual void backendEndScene() {}
  void setLastError(std::string text) { lastError_ = std::move(text); }
  void publishLost();
  void publishReset();

  bool windowed_ = true;

 private:
  friend class DeviceListener;
  void subscribe(DeviceListener* listener);
  void unsubscribe(DeviceListener* listener);

  std::vector<DeviceListener*> listeners_;
  std::string lastError_;
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
  uint32_t generation_ = 0;
  bool initialized_ = false;
  bool inScene_ = false;
};

// Writes an RGBA bitmap (system layout, top row first) as PNG; false (and logged) on failure.
bool writePng(const Bitmap& bitmap, const std::string& path);

}  // namespace lu

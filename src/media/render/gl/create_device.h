// Factories of the OpenGL 3.3 core rendering devices: an SDL2 window (the player) and headless EGL on
// Mesa's surfaceless platform (tests, tools, CI). Both render into a 1024x768 offscreen target; the window
// shows it scaled to fit with letterboxing. Also the one-call headless canvas for tests and tools.
#pragma once

#include <memory>
#include <string>

#include "media/render/canvas2d.h"
#include "media/render/image_store.h"
#include "media/render/render_device.h"

namespace lu {

struct WindowOptions {
  std::string caption;
  bool windowed = true;  // false: desktop full screen
  int windowWidth = kBackBufferWidth;
  int windowHeight = kBackBufferHeight;
};

// A device in an SDL2 window; call initialize() after subscribing listeners. When no display is
// available initialize() fails with kDeviceFailedMessage in lastError().
std::unique_ptr<RenderDevice> makeWindowedDevice(const WindowOptions& options);
// A headless device (EGL surfaceless); call initialize() after subscribing listeners.
std::unique_ptr<RenderDevice> makeHeadlessDevice();

// A headless device made and initialised in one call; null on failure with the reason in `*error`.
std::unique_ptr<RenderDevice> createHeadlessDevice(std::string* error = nullptr);

// A ready headless device with a canvas and an image store on it. Members are declared so that the canvas
// and the store go before the device.
struct HeadlessCanvas {
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<ImageStore> images;
  std::unique_ptr<Canvas2D> canvas;
};
// Null on failure with the reason in `*error` (tests then skip). The canvas draws with point filtering
// (Antialias false), as the player's form sets it.
std::unique_ptr<HeadlessCanvas> createHeadlessCanvas(std::string* error = nullptr);

}  // namespace lu

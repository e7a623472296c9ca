// Where an OpenGL 3.3 core context comes from: an SDL2 window or headless EGL. The GL device draws into
// its own framebuffer object either way; a provider only makes the context current and, with a window,
// shows the default framebuffer.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lu {

class GlContextProvider {
 public:
  virtual ~GlContextProvider() = default;
  // Creates and makes current a 3.3 core context; false with `error` set.
  virtual bool create(std::string& error) = 0;
  virtual void destroy() = 0;
  virtual bool makeCurrent() = 0;
  // True for a window: present() then scales the target into the window's default framebuffer.
  virtual bool hasWindow() const = 0;
  // Drawable size of the window in pixels (0 x 0 without one).
  virtual void drawableSize(int& width, int& height) const = 0;
  // Window size in the units of mouse events.
  virtual void windowSize(int& width, int& height) const { drawableSize(width, height); }
  virtual bool swapBuffers() = 0;
  virtual bool setFullscreen(bool fullscreen) = 0;
  virtual void setCaption(std::string_view caption) = 0;
};

std::unique_ptr<GlContextProvider> makeEglSurfacelessProvider();
std::unique_ptr<GlContextProvider> makeSdlWindowProvider(std::string caption, bool fullscreen, int width,
                                                         int height);

}  // namespace lu

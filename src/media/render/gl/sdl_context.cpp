// The player's window: SDL2 with an OpenGL 3.3 core context, resizable, switching between a window and
// desktop full screen (no display-mode change). Fails cleanly when there is no display.
#include <SDL.h>

#include <string>

#include "base/log.h"
#include "media/render/gl/context_provider.h"

namespace lu {

namespace {

// Owns one SDL window and its GL context. create() builds both, and destroy(), also run by the
// destructor, releases whatever create() got before a failure, since create() returns false
// without undoing its earlier steps.
class SdlWindowProvider final : public GlContextProvider {
 public:
  SdlWindowProvider(std::string caption, bool fullscreen, int width, int height)
      : caption_(std::move(caption)), fullscreen_(fullscreen), width_(width), height_(height) {}
  ~SdlWindowProvider() override { destroy(); }

  bool create(std::string& error) override {
    // videoStarted_ is set only after a successful init, so destroy() quits the video subsystem
    // only when this object started it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no video display: ") + SDL_GetError();
      return false;
    }
    videoStarted_ = true;
    // SDL falls back to drivers that show nothing when no display exists; the player needs a real one,
    // unless such a driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The hint holds the driver name asked for, if any; an offscreen-style driver is accepted only
    // when it equals that name exactly.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        !(requested && driver == requested)) {
      error = "no video display (only the \"" + driver + "\" video driver is available)";
      return false;
    }
    // These attributes apply to the next window and context SDL creates, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktop full screen keeps the display's current mode; width_ and height_ are kept for going
    // back to a window.
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                               height_, flags);
    if (!window_) {
      error = std::string("cannot create the window: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    if (!makeCurrent()) {
      error = std::string("cannot make the context current: ") + SDL_GetError();
      return false;
    }
    SDL_GL_SetSwapInterval(0);  // presentation is immediate; the frame timer paces frames
    return true;
  }

  void destroy() override {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }

  // False when the window or the context is missing, as before create() or after destroy().
  bool makeCurrent() override { return window_ && context_ && SDL_GL_MakeCurrent(window_, context_) == 0; }
  bool hasWindow() const override { return window_ != nullptr; }
  // With high DPI allowed, the drawable can have more pixels than the window has screen units;
  // both size getters report 0x0 without a window.
  void drawableSize(int& width, int& height) const override {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
  }
  void windowSize(int& width, int& height) const override {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
  }
  bool swapBuffers() override {
    if (!window_) return false;
    SDL_GL_SwapWindow(window_);
    return true;
  }
  // The flag is stored even without a window, so a later create() opens in the chosen mode;
  // leaving full screen restores the constructor's size and centres the window again.
  bool setFullscreen(bool fullscreen) override {
    fullscreen_ = fullscreen;
    if (!window_) return true;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      logWarning(strFormat("Cannot switch the window mode: %s", SDL_GetError()));
      return false;
    }
    if (!fullscreen) {
      SDL_SetWindowSize(window_, width_, height_);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return true;
  }
  // The caption is kept, so a window made later by create() gets it.
  void setCaption(std::string_view caption) override {
    caption_ = std::string(caption);
    if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
  }

 private:
  std::string caption_;
  bool fullscreen_;
  int width_;
  int height_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace

// Only constructs the provider; SDL is not touched until create() is called.
std::unique_ptr<GlContextProvider> makeSdlWindowProvider(std::string caption, bool fullscreen, int width,
                                                         int height) {
  return std::make_unique<SdlWindowProvider>(std::move(caption), fullscreen, width, height);
}

}  // namespace lu

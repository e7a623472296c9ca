// Headless OpenGL 3.3 core context on Mesa's surfaceless EGL platform: no display, no window, no surface;
// the device renders into its framebuffer object. Used by tests, tools and CI (llvmpipe works).
#include <epoxy/egl.h>

#include "base/log.h"
#include "media/render/gl/context_provider.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace lu {

namespace {

class EglSurfacelessProvider final : public GlContextProvider {
 public:
  ~EglSurfacelessProvider() override { destroy(); }

  bool create(std::string& error) override {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
      error = "EGL has no surfaceless platform";
      return false;
    }
    // The extension entry point when the client lists it, else the EGL 1.5 one looked up by name (epoxy
    // cannot tell the client's version before a display exists).
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
      display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    } else if (auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(
                   eglGetProcAddress("eglGetPlatformDisplay"))) {
      display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display_ == EGL_NO_DISPLAY) {
      error = "no surfaceless EGL display";
      return false;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
      error = "eglInitialize failed";
      display_ = EGL_NO_DISPLAY;
      return false;
    }
    if (!epoxy_has_egl_extension(display_, "EGL_KHR_surfaceless_context")) {
      error = "EGL_KHR_surfaceless_context is missing";
      return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
      error = "EGL cannot bind the OpenGL API";
      return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1) {
      const EGLint anyOpenGl[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
      if (!eglChooseConfig(display_, anyOpenGl, &config, 1, &count) || count < 1) {
        error = "no EGL config for OpenGL";
        return false;
      }
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) {
      error = strFormat("no OpenGL 3.3 core context (EGL error 0x%x)", static_cast<unsigned>(eglGetError()));
      return false;
    }
    if (!makeCurrent()) {
      error = "eglMakeCurrent failed";
      return false;
    }
    return true;
  }

  void destroy() override {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    context_ = EGL_NO_CONTEXT;
    // The display stays initialised: Mesa shares it between devices of the same process, and terminating
    // it under another live device would pull that device's context away.
    display_ = EGL_NO_DISPLAY;
  }

  bool makeCurrent() override {
    return context_ != EGL_NO_CONTEXT && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }
  bool hasWindow() const override { return false; }
  void drawableSize(int& width, int& height) const override { width = height = 0; }
  bool swapBuffers() override { return true; }
  bool setFullscreen(bool) override { return true; }
  void setCaption(std::string_view) override {}

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<GlContextProvider> makeEglSurfacelessProvider() {
  return std::make_unique<EglSurfacelessProvider>();
}

}  // namespace lu

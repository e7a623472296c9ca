// What a running game needs from the application shell: drawing and presenting one frame on demand (the
// loading screen's progress), the window mode, the pointer and the hovered element of input routing, and
// the request to end the program. The shell implements it; NullShellLink is an honest shell that has no
// window (tools and tests): it draws nothing, keeps the mode it is given and has no pointer over anything.
#pragma once

#include <cstdint>

namespace lu {

class TLUElement;

// The pointer as input routing last saw it.
struct PointerState {
  int32_t x = 0;
  int32_t y = 0;
  int32_t dx = 0;  // movement since the previous mouse message
  int32_t dy = 0;
  bool buttonDown = false;
};

class ShellLink {
 public:
  virtual ~ShellLink() = default;
  // Draws and presents one frame now.
  virtual void drawFrame() = 0;
  // The game wants full screen (true) or a window; the shell applies it at its next process step.
  virtual void setFullScreenWanted(bool fullScreen) = 0;
  // Sets the window mode now (the device's windowed flag and the window's shape) without writing the
  // settings: what opening the settings file does.
  virtual void applyWindowMode(bool fullScreen) = 0;
  // The player runs in test mode ("/TESTMODE"): always in a window.
  virtual bool testMode() const = 0;
  // The element under the pointer (null when none).
  virtual TLUElement* hoveredElement() const = 0;
  // Forgets the hovered element and the held button (a screen switch, after the root ran its MouseOut).
  virtual void forgetHovered() = 0;
  virtual PointerState pointer() const = 0;
  // Ends the program after the current step.
  virtual void requestExit() = 0;
};

class NullShellLink final : public ShellLink {
 public:
  void drawFrame() override { ++framesDrawn; }
  void setFullScreenWanted(bool wanted) override { fullScreen = wanted; }
  void applyWindowMode(bool wanted) override {
    fullScreen = wanted;
    ++windowModesApplied;
  }
  bool testMode() const override { return inTestMode; }
  TLUElement* hoveredElement() const override { return hovered; }
  void forgetHovered() override {
    hovered = nullptr;
    state.buttonDown = false;
  }
  PointerState pointer() const override { return state; }
  void requestExit() override { exitRequested = true; }

  // What it was told, for whoever drives it (tests set the pointer and the hovered element here).
  int framesDrawn = 0;
  bool fullScreen = false;
  int windowModesApplied = 0;
  bool inTestMode = false;
  bool exitRequested = false;
  TLUElement* hovered = nullptr;
  PointerState state;
};

}  // namespace lu

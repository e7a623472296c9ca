// The windowed rendering device on a real X display. The test program starts its own virtual X server
// (Xvfb, on a display number it picks itself), tells SDL to use its x11 driver, and reads the window's own
// pixels back after present() to check the letterboxed picture, mode switches, resizing and mouse
// mapping. Tests skip with the reason when Xvfb is not installed.
#include <SDL.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "media/render/letterbox.h"
#include "render_test_support.h"

// Last: Xlib defines macros (None, Bool, Status) that would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The X and GL libraries of the window path keep blocks until the process ends (a D-Bus connection that
// SDL's video start-up opens, and small blocks of the GL driver, which is unloaded before the leak check
// and so cannot be named in a suppression). None is ours to free; leak checking of this program is off
// in sanitizer builds, while the headless suite checks the same device code for leaks.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace lu::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

// The Xvfb program on PATH, or empty.
std::string findXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// One private Xvfb process. It dies with the test program even when that crashes (parent-death signal).
class VirtualDisplay {
 public:
  ~VirtualDisplay() { stop(); }

  // Starts the server and waits until it accepts connections; false with `error`.
  bool start(const std::string& program, std::string& error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      error = "pipe failed";
      return false;
    }
    const pid_t parent = getpid();
    const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    pid_ = fork();
    if (pid_ < 0) {
      error = "fork failed";
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      const int displayFd = dup(fds[1]);  // a copy without close-on-exec for -displayfd
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      const std::string fdText = std::to_string(displayFd);
      execl(program.c_str(), "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(),
            "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string text;
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (text.find('\n') == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd entry{fds[0], POLLIN, 0};
      if (poll(&entry, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[32];
      const ssize_t got = read(fds[0], chunk, sizeof chunk);
      if (got <= 0) break;  // the server closed the pipe: it has exited
      text.append(chunk, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (text.find('\n') == std::string::npos) {
      error = "Xvfb did not report a display number";
      stop();
      return false;
    }
    number_ = std::atoi(text.c_str());
    return true;
  }

  // Ends the server: a polite signal, then a forced one after a short grace time.
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
  }

  int number() const { return number_; }

 private:
  pid_t pid_ = -1;
  int number_ = -1;
};

// Sets an environment variable for the test program and puts the old value back at the end.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// The display shared by every test of the program, up before the first and gone after the last.
class XDisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string program = findXvfb();
    if (program.empty()) {
      reason_ = "Xvfb is not installed (package xvfb); the windowed device needs an X display";
      return;
    }
    std::string error;
    if (!server_.start(program, error)) {
      reason_ = error;
      return;
    }
    const std::string display = ":" + std::to_string(server_.number());
    environment_.emplace_back(std::make_unique<ScopedEnv>("DISPLAY", display.c_str()));
    environment_.emplace_back(std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", nullptr));
    // Asked for by name, so the window provider cannot fall back to a driver that shows nothing.
    environment_.emplace_back(std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", "x11"));
    ready_ = true;
  }
  void TearDown() override {
    environment_.clear();
    server_.stop();
    ready_ = false;
  }

  static bool ready() { return ready_; }
  static const std::string& reason() { return reason_; }

 private:
  VirtualDisplay server_;
  std::vector<std::unique_ptr<ScopedEnv>> environment_;
  static inline bool ready_ = false;
  static inline std::string reason_;
};

[[maybe_unused]] ::testing::Environment* const kDisplay =
    ::testing::AddGlobalTestEnvironment(new XDisplayEnvironment);

// Records the device events in the order they arrive.
class EventLog : public DeviceListener {
 public:
  using DeviceListener::DeviceListener;
  void onDeviceLost() override { events.push_back("lost"); }
  void onDeviceReset() override { events.push_back("reset"); }
  std::vector<std::string> events;
};

// The colours of the four quadrants of the test picture, top-left, top-right, bottom-left, bottom-right.
constexpr uint32_t kQuadrantColors[4] = {makeColor(230, 30, 40), makeColor(40, 200, 60),
                                         makeColor(30, 60, 220), makeColor(240, 220, 50)};

uint32_t rgbOf(uint32_t color) { return color & 0x00FFFFFFu; }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XDisplayEnvironment::ready()) GTEST_SKIP() << XDisplayEnvironment::reason();
  }

  // Opens the windowed device with a window of the given size, its canvas and image store.
  void openWindow(int width, int height, bool windowed = true) {
    device_ = makeWindowedDevice(WindowOptions{"window test", windowed, width, height});
    events_ = std::make_unique<EventLog>(device_.get());
    images_ = std::make_unique<ImageStore>(device_.get());
    canvas_ = std::make_unique<Canvas2D>(device_.get());
    canvas_->SetAntialias(false);
    ASSERT_TRUE(device_->initialize()) << device_->lastError();
    window_ = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window_, nullptr);
  }

  void TearDown() override {
    canvas_.reset();
    images_.reset();
    events_.reset();
    device_.reset();
  }

  // The X window behind the SDL window.
  bool x11Window(Display*& display, Window& window) const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
  }

  // Pumps window events until both SDL's drawable and the X window itself have the given size (SDL may
  // take on a new size before the server has applied it); false when they do not within a deadline.
  bool waitForDrawableSize(int width, int height) {
    Display* display = nullptr;
    Window window = 0;
    if (!x11Window(display, window)) return false;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
      SDL_PumpEvents();
      int w = 0;
      int h = 0;
      SDL_GL_GetDrawableSize(window_, &w, &h);
      XWindowAttributes attributes;
      XSync(display, False);
      XGetWindowAttributes(display, window, &attributes);
      if (w == width && h == height && attributes.width == width && attributes.height == height) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

  void drawQuadrants() {
    device_->render([&] {
      canvas_->FillRect(0, 0, 512, 384, kQuadrantColors[0], kDrawFxCopy);
      canvas_->FillRect(512, 0, 512, 384, kQuadrantColors[1], kDrawFxCopy);
      canvas_->FillRect(0, 384, 512, 384, kQuadrantColors[2], kDrawFxCopy);
      canvas_->FillRect(512, 384, 512, 384, kQuadrantColors[3], kDrawFxCopy);
    });
  }

  // Presents and reads what the window shows on the X screen, top row first.
  Bitmap presentAndCapture() {
    EXPECT_TRUE(device_->present());
    glFinish();
    Display* display = nullptr;
    Window window = 0;
    if (!x11Window(display, window)) {
      ADD_FAILURE() << "the window is not an X11 window";
      return Bitmap{};
    }
    XSync(display, False);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
      ADD_FAILURE() << "cannot read the window's pixels";
      return Bitmap{};
    }
    Bitmap shown(attributes.width, attributes.height);
    // The 24-bit TrueColor screen Xvfb was started with.
    EXPECT_EQ(image->red_mask, 0xFF0000u);
    EXPECT_EQ(image->blue_mask, 0xFFu);
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        shown.at(x, y) = makeColor(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                                   static_cast<uint8_t>(pixel));
      }
    }
    XDestroyImage(image);
    saveForInspection(shown);
    return shown;
  }

  // With LU_WINDOW_TEST_SHOTS naming a folder, every captured window is also written there as PNG, so a
  // person can look at what the window showed.
  static void saveForInspection(const Bitmap& shown) {
    const char* folder = std::getenv("LU_WINDOW_TEST_SHOTS");
    if (!folder || !*folder) return;
    static int count = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    writePng(shown, std::string(folder) + "/" + name + "." + std::to_string(count++) + ".png");
  }

  // Checks a captured window against the quadrant picture placed by letterboxRect: bars black, each
  // quadrant its colour (away from the seams inside the picture, where filtering mixes neighbours).
  void expectLetterboxedQuadrants(const Bitmap& shown) {
    const ClipRect box = letterboxRect(shown.width, shown.height);
    ASSERT_GT(box.width(), 0);
    ASSERT_GT(box.height(), 0);
    const double scale = static_cast<double>(box.width()) / kBackBufferWidth;
    const double seamMargin = 2.0 + scale;
    int wrong = 0;
    std::string firstWrong;
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        uint32_t expected = 0;
        if (x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) {
          const double u = (x - box.Left + 0.5) / scale;
          const double v = (y - box.Top + 0.5) / scale;
          if (std::abs(u - 512.0) < seamMargin || std::abs(v - 384.0) < seamMargin) continue;
          expected = rgbOf(kQuadrantColors[(v < 384.0 ? 0 : 2) + (u < 512.0 ? 0 : 1)]);
        }
        if (rgbOf(shown.at(x, y)) != expected) {
          if (wrong++ == 0) {
            firstWrong = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + hex(shown.at(x, y)) +
                         ", expected " + hex(expected);
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "window " << shown.width << "x" << shown.height << ", picture at [" << box.Left
                        << ", " << box.Top << ", " << box.Right << ", " << box.Bottom
                        << "); first: " << firstWrong;
  }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<EventLog> events_;
  std::unique_ptr<ImageStore> images_;
  std::unique_ptr<Canvas2D> canvas_;
};

using RenderWindowDevice = WindowTest;

TEST_F(RenderWindowDevice, InitialisesWithAWindowOfTheAskedSize) {
  openWindow(1024, 768);
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  EXPECT_TRUE(device_->initialized());
  EXPECT_TRUE(device_->windowed());
  int width = 0;
  int height = 0;
  drawableSize(width, height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_TRUE(canvas_->initialized());
  device_->setCaption("another caption");
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "another caption");
}

// The same drawing on both devices: fills with several effects, lines, a triangle and a blended,
// colour-modulated image.
void drawMixedScene(Canvas2D& canvas, ImageStore& images) {
  Bitmap picture(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      picture.at(x, y) = makeColor(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128,
                                   static_cast<uint8_t>(x * 8 + y * 7));
    }
  }
  TextureImage* image = images.add();
  image->setTextureSize(16, 16);
  ASSERT_TRUE(image->loadFromBitmap(picture));
  canvas.device()->render(
      [&] {
        canvas.FillRect(10, 10, 300, 200, makeColor(200, 40, 40), kDrawFxCopy);
        canvas.FillRect(100, 50, 300, 300, makeColor(40, 90, 200, 128), kDrawFxAlphaBlend);
        canvas.FillRect(600, 400, 200, 200, makeColor(60, 60, 60), kDrawFxAdditive);
        canvas.DrawLine(PointF{5, 700}, PointF{1000, 450}, makeColor(255, 255, 0), makeColor(0, 255, 255),
                        kDrawFxCopy);
        canvas.FillTriangle(PointF{700, 50}, PointF{1000, 300}, PointF{650, 350}, makeColor(10, 200, 90, 200),
                            kDrawFxAlphaBlend);
        canvas.DrawImageScaled(image, 420, 420, 9.0f, 0, makeColor(255, 200, 255, 220),
                               kDrawFxAlphaBlend | kDrawFxModulate);
        canvas.SetAntialias(true);
        canvas.DrawImageRotated(image, 250, 550, 0.6f, 7.0f, 0, makeColor(255, 255, 255), kDrawFxAlphaBlend);
        canvas.SetAntialias(false);
      },
      nullptr);
}

TEST_F(RenderWindowDevice, DrawsTheSamePixelsAsTheHeadlessDevice) {
  Bitmap headlessPicture;
  {
    std::string error;
    auto headless = createHeadlessCanvas(&error);
    if (!headless) GTEST_SKIP() << "no headless device to compare with: " << error;
    headless->device->clear(makeColor(20, 30, 40));
    drawMixedScene(*headless->canvas, *headless->images);
    headlessPicture = headless->device->readPixels();
  }
  openWindow(1024, 768);
  device_->clear(makeColor(20, 30, 40));
  drawMixedScene(*canvas_, *images_);
  const Bitmap windowPicture = device_->readPixels();
  ASSERT_EQ(windowPicture.width, 1024);
  ASSERT_EQ(windowPicture.height, 768);
  ASSERT_EQ(headlessPicture.pixels.size(), windowPicture.pixels.size());
  int different = 0;
  for (size_t i = 0; i < windowPicture.pixels.size(); ++i) {
    if (channelDistance(windowPicture.pixels[i], headlessPicture.pixels[i]) > 1) ++different;
  }
  EXPECT_EQ(different, 0);
  // The scene really drew: the copy fill and the background are where they belong.
  EXPECT_EQ(windowPicture.at(20, 20), makeColor(200, 40, 40));
  EXPECT_EQ(windowPicture.at(1020, 760), makeColor(20, 30, 40));
}

struct WindowSize {
  int width;
  int height;
};

class RenderWindowPresent : public WindowTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(RenderWindowPresent, ShowsThePictureLetterboxedInTheWindow) {
  openWindow(GetParam().width, GetParam().height);
  ASSERT_TRUE(waitForDrawableSize(GetParam().width, GetParam().height));
  drawQuadrants();
  expectLetterboxedQuadrants(presentAndCapture());
  // A second frame with other content replaces the first everywhere in the picture.
  device_->render([] {}, &kQuadrantColors[3]);
  const Bitmap shown = presentAndCapture();
  const ClipRect box = letterboxRect(shown.width, shown.height);
  EXPECT_EQ(rgbOf(shown.at(box.Left, box.Top)), rgbOf(kQuadrantColors[3]));
  EXPECT_EQ(rgbOf(shown.at(box.Right - 1, box.Bottom - 1)), rgbOf(kQuadrantColors[3]));
}

// Square (bars above and below), wide (bars left and right), the exact size, an odd size and one
// smaller than the picture.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderWindowPresent,
                         ::testing::Values(WindowSize{800, 800}, WindowSize{1280, 600}, WindowSize{1024, 768},
                                           WindowSize{1001, 517}, WindowSize{320, 400}));

using RenderWindowMode = WindowTest;

// As in the player, frames are presented before the resize: the software GL driver learns of a new window
// size only after a buffer swap.
TEST_F(RenderWindowMode, ResizingTheWindowMovesTheLetterbox) {
  openWindow(1024, 768);
  drawQuadrants();
  expectLetterboxedQuadrants(presentAndCapture());
  SDL_SetWindowSize(window_, 800, 800);
  ASSERT_TRUE(waitForDrawableSize(800, 800));
  drawQuadrants();
  expectLetterboxedQuadrants(presentAndCapture());
  SDL_SetWindowSize(window_, 1280, 600);
  ASSERT_TRUE(waitForDrawableSize(1280, 600));
  drawQuadrants();
  expectLetterboxedQuadrants(presentAndCapture());
}

// A bare X server has no window manager to carry out a full-screen request, so the window keeps its size
// there; what is checked in full screen is the device's side: the mode, the reset notifications, drawing
// and presenting. Back in a window the picture is checked on the screen again.
TEST_F(RenderWindowMode, FullScreenAndBackKeepsTheDeviceDrawing) {
  openWindow(1024, 768);
  drawQuadrants();
  expectLetterboxedQuadrants(presentAndCapture());

  ASSERT_TRUE(device_->setWindowed(false));
  EXPECT_FALSE(device_->windowed());
  EXPECT_EQ(events_->events, (std::vector<std::string>{"lost", "reset"}));
  EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  device_->render([&] { canvas_->FillRect(100, 100, 50, 50, kQuadrantColors[1], kDrawFxCopy); },
                  &kQuadrantColors[2]);
  EXPECT_TRUE(device_->present());
  Bitmap target = device_->readPixels();
  EXPECT_EQ(target.at(120, 120), kQuadrantColors[1]);
  EXPECT_EQ(target.at(20, 20), kQuadrantColors[2]);

  ASSERT_TRUE(device_->setWindowed(true));
  EXPECT_TRUE(device_->windowed());
  EXPECT_EQ(events_->events, (std::vector<std::string>{"lost", "reset", "lost", "reset"}));
  EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  ASSERT_TRUE(waitForDrawableSize(1024, 768));
  drawQuadrants();
  expectLetterboxedQuadrants(presentAndCapture());
  // Asking for the mode the device already has is no reset.
  ASSERT_TRUE(device_->setWindowed(true));
  EXPECT_EQ(events_->events.size(), 4u);
  // The canvas still draws images after the resets.
  Bitmap dot(2, 2, makeColor(9, 99, 199));
  TextureImage* image = images_->add();
  image->setTextureSize(2, 2);
  ASSERT_TRUE(image->loadFromBitmap(dot));
  device_->render([&] { canvas_->DrawImage(image, 300, 200, 0, makeColor(255, 255, 255), kDrawFxCopy); });
  target = device_->readPixels();
  EXPECT_EQ(target.at(301, 201), makeColor(9, 99, 199));
  EXPECT_EQ(target.at(303, 201), kQuadrantColors[0]);
}

TEST_F(RenderWindowMode, StartsInFullScreenWhenAsked) {
  openWindow(1024, 768, false);
  EXPECT_FALSE(device_->windowed());
  EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  drawQuadrants();
  EXPECT_TRUE(device_->present());
  EXPECT_EQ(device_->readPixels().at(1000, 700), kQuadrantColors[3]);
  // Leaving full screen gives the window of the asked size, showing the picture.
  ASSERT_TRUE(device_->setWindowed(true));
  ASSERT_TRUE(waitForDrawableSize(1024, 768));
  drawQuadrants();
  expectLetterboxedQuadrants(presentAndCapture());
}

class RenderWindowMouse : public WindowTest, public ::testing::WithParamInterface<WindowSize> {};

// Every sampled window pixel shows the colour of the target pixel that the mouse mapping names for it;
// pixels on the bars map to nothing.
TEST_P(RenderWindowMouse, MappingAgreesWithWhatTheWindowShows) {
  openWindow(GetParam().width, GetParam().height);
  ASSERT_TRUE(waitForDrawableSize(GetParam().width, GetParam().height));
  constexpr int kBlock = 128;  // 8 x 6 blocks, each its own colour
  auto blockColor = [](int column, int row) {
    return makeColor(static_cast<uint8_t>(20 + 29 * column), static_cast<uint8_t>(20 + 40 * row), 128);
  };
  device_->render([&] {
    for (int row = 0; row < kBackBufferHeight / kBlock; ++row) {
      for (int column = 0; column < kBackBufferWidth / kBlock; ++column) {
        canvas_->FillRect(static_cast<float>(column * kBlock), static_cast<float>(row * kBlock), kBlock,
                          kBlock, blockColor(column, row), kDrawFxCopy);
      }
    }
  });
  const Bitmap shown = presentAndCapture();
  const ClipRect box = letterboxRect(shown.width, shown.height);
  int checked = 0;
  for (int y = 0; y < shown.height; y += 7) {
    for (int x = 0; x < shown.width; x += 7) {
      int targetX = -1;
      int targetY = -1;
      const bool inside = device_->windowToTarget(x, y, targetX, targetY);
      ASSERT_EQ(inside, x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) << x << ", " << y;
      ASSERT_GE(targetX, 0);
      ASSERT_LT(targetX, kBackBufferWidth);
      ASSERT_GE(targetY, 0);
      ASSERT_LT(targetY, kBackBufferHeight);
      if (!inside) continue;
      const int offsetX = targetX % kBlock;
      const int offsetY = targetY % kBlock;
      if (offsetX < 3 || offsetX > kBlock - 4 || offsetY < 3 || offsetY > kBlock - 4)
        continue;  // near a seam
      ASSERT_EQ(rgbOf(shown.at(x, y)), rgbOf(blockColor(targetX / kBlock, targetY / kBlock)))
          << "window (" << x << ", " << y << ") maps to (" << targetX << ", " << targetY << ")";
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
  // The picture's corners map to the target's corners.
  int targetX = -1;
  int targetY = -1;
  EXPECT_TRUE(device_->windowToTarget(box.Left, box.Top, targetX, targetY));
  EXPECT_EQ(targetX, 0);
  EXPECT_EQ(targetY, 0);
  EXPECT_TRUE(device_->windowToTarget(box.Right - 1, box.Bottom - 1, targetX, targetY));
  EXPECT_EQ(targetX, kBackBufferWidth - 1);
  EXPECT_EQ(targetY, kBackBufferHeight - 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderWindowMouse,
                         ::testing::Values(WindowSize{800, 800}, WindowSize{1280, 600},
                                           WindowSize{640, 480}));

}  // namespace
}  // namespace lu::test

// The portable half of the device: listener bookkeeping, the initialise/finalise sequence, scenes and the
// PNG writer. Backends implement the graphics calls (gl/gl_device.cpp).
#include "media/render/render_device.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "base/log.h"

namespace lu {

DeviceListener::DeviceListener(RenderDevice* device) : device_(device) {
  if (device_) device_->subscribe(this);
}

DeviceListener::~DeviceListener() {
  if (device_) device_->unsubscribe(this);
}

RenderDevice::~RenderDevice() {
  // Backends finalise in their own destructor (their hooks are gone by now); here the listeners are told
  // that the device no longer exists.
  for (DeviceListener* listener : listeners_) listener->device_ = nullptr;
  listeners_.clear();
}

void RenderDevice::subscribe(DeviceListener* listener) { listeners_.push_back(listener); }

void RenderDevice::unsubscribe(DeviceListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

namespace {
// Calls `event` on every listener that is still subscribed when its turn comes: a listener may free others
// (the image store frees images) while the event runs.
template <typename Event>
void publish(const std::vector<DeviceListener*>& listeners, Event event) {
  const std::vector<DeviceListener*> snapshot = listeners;
  for (DeviceListener* listener : snapshot) {
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) event(listener);
  }
}
}  // namespace

bool RenderDevice::initialize() {
  if (initialized_) return true;
  std::string error;
  if (!createContext(error)) {
    lastError_ = std::string(kDeviceFailedMessage) + (error.empty() ? "" : " (" + error + ")");
    logError(lastError_);
    destroyContext();
    return false;
  }
  initialized_ = true;
  ++generation_;
  bool accepted = true;
  publish(listeners_, [&](DeviceListener* listener) {
    if (accepted && !listener->onDeviceInitialize()) accepted = false;
  });
  if (!accepted) {
    lastError_ = std::string(kDeviceFailedMessage) + " (a subscriber refused the device)";
    logError(lastError_);
    finalize();
    return false;
  }
  lastError_.clear();
  return true;
}

void RenderDevice::finalize() {
  if (!initialized_) return;
  if (inScene_) endScene();
  publish(listeners_, [](DeviceListener* listener) { listener->onDeviceFinalize(); });
  destroyContext();
  initialized_ = false;
}

void RenderDevice::beginScene() {
  if (!initialized_ || inScene_) return;
  inScene_ = true;
  backendBeginScene();
  publish(listeners_, [](DeviceListener* listener) { listener->onDeviceBeginScene(); });
}

void RenderDevice::endScene() {
  if (!inScene_) return;
  publish(listeners_, [](DeviceListener* listener) { listener->onDeviceEndScene(); });
  backendEndScene();
  inScene_ = false;
}

void RenderDevice::render(const std::function<void()>& draw, const uint32_t* clearColor) {
  if (!initialized_) return;
  if (clearColor) clear(*clearColor);
  beginScene();
  if (draw) draw();
  endScene();
}

void RenderDevice::publishLost() {
  publish(listeners_, [](DeviceListener* listener) { listener->onDeviceLost(); });
}

void RenderDevice::publishReset() {
  publish(listeners_, [](DeviceListener* listener) { listener->onDeviceReset(); });
}

bool RenderDevice::setWindowed(bool windowed) {
  windowed_ = windowed;
  return true;
}

bool RenderDevice::windowToTarget(int windowX, int windowY, int& targetX, int& targetY) const {
  targetX = windowX;
  targetY = windowY;
  return windowX >= 0 && windowY >= 0 && windowX < kBackBufferWidth && windowY < kBackBufferHeight;
}

bool RenderDevice::savePng(const std::string& path) {
  const Bitmap picture = readPixels();
  if (picture.empty()) {
    logError(strFormat("Cannot save \"%s\": the rendering device has no picture", path.c_str()));
    return false;
  }
  return writePng(picture, path);
}

bool writePng(const Bitmap& bitmap, const std::string& path) {
  if (bitmap.empty() || bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height) {
    logError(strFormat("Cannot save \"%s\": empty picture", path.c_str()));
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    logError(strFormat("Cannot open \"%s\" for writing", path.c_str()));
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Set before setjmp: libpng reports errors by longjmp, which must not skip a destructor.
  std::vector<uint8_t> row(static_cast<size_t>(bitmap.width) * 4);
  volatile bool ok = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The system layout (red in the low byte) is RGBA byte order on a little-endian machine.
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        const uint32_t c = bitmap.at(x, y);
        uint8_t* p = &row[static_cast<size_t>(x) * 4];
        p[0] = colorRed(c);
        p[1] = colorGreen(c);
        p[2] = colorBlue(c);
        p[3] = colorAlpha(c);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  bool written = ok;
  if (std::fclose(file) != 0) written = false;
  if (!written) logError(strFormat("Failed writing PNG \"%s\"", path.c_str()));
  return written;
}

}  // namespace lu

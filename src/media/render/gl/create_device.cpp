// Factories of the GL devices and the one-call headless canvas (see create_device.h).
#include "media/render/gl/create_device.h"

#include "media/render/gl/context_provider.h"
#include "media/render/gl/gl_device.h"

namespace lu {

// The SDL provider takes full screen as the inverse of `windowed`; the device is returned
// uninitialised so listeners can subscribe first.
std::unique_ptr<RenderDevice> makeWindowedDevice(const WindowOptions& options) {
  return std::make_unique<GlDevice>(
      makeSdlWindowProvider(options.caption, !options.windowed, options.windowWidth, options.windowHeight),
      options.windowed);
}

std::unique_ptr<RenderDevice> makeHeadlessDevice() {
  return std::make_unique<GlDevice>(makeEglSurfacelessProvider(), true);
}

std::unique_ptr<RenderDevice> createHeadlessDevice(std::string* error) {
  auto device = makeHeadlessDevice();
  // On failure the device is destroyed on return, after its reason has been copied out.
  if (!device->initialize()) {
    if (error) *error = device->lastError();
    return nullptr;
  }
  // Cleared on success so a reused string never keeps an earlier failure's reason.
  if (error) error->clear();
  return device;
}

std::unique_ptr<HeadlessCanvas> createHeadlessCanvas(std::string* error) {
  auto result = std::make_unique<HeadlessCanvas>();
  result->device = createHeadlessDevice(error);
  if (!result->device) return nullptr;
  // Both receive the raw device pointer; the struct's member order destroys them before the
  // device.
  result->images = std::make_unique<ImageStore>(result->device.get());
  result->canvas = std::make_unique<Canvas2D>(result->device.get());
  result->canvas->SetAntialias(false);
  return result;
}

}  // namespace lu

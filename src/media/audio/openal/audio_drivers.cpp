// The table of audio backends, tried in order after the one asked for.
#include "media/audio/openal/audio_drivers.h"

#include <array>

#include "base/log.h"
#include "media/audio/null_audio_device.h"
#include "media/audio/openal/openal_audio_device.h"

namespace lu {

namespace {

// The name is matched against the wanted name, and a null result from `open` means that backend
// could not start.
struct AudioDriver {
  std::string_view name;
  std::unique_ptr<AudioDevice> (*open)();
};

// The order here is also the fallback order: OpenAL first and the null backend last, so a fallback
// only reaches null after OpenAL failed to open.
const std::array<AudioDriver, 2> kDrivers = {{
    {"openal", [] { return std::unique_ptr<AudioDevice>(OpenALAudioDevice::open()); }},
    {"null", [] { return std::unique_ptr<AudioDevice>(std::make_unique<NullAudioDevice>()); }},
}};

}  // namespace

std::unique_ptr<AudioDevice> openAudioDevice(std::string_view wanted) {
  if (wanted == "none") wanted = "null";
  // An empty name matches no entry, so the first loop tries nothing and no warning is logged; the
  // second loop then tries every driver in table order.
  bool known = wanted.empty();
  for (const AudioDriver& driver : kDrivers) {
    if (driver.name != wanted) continue;
    known = true;
    if (auto device = driver.open()) return device;
  }
  if (!known)
    logWarning(
        strFormat("audio: unknown audio driver '%.*s'", static_cast<int>(wanted.size()), wanted.data()));
  for (const AudioDriver& driver : kDrivers) {
    if (driver.name == wanted) continue;  // already tried
    if (auto device = driver.open()) {
      // This warning only appears after falling back, because asking for "null" directly returns
      // from the first loop.
      if (device->name() == "null") logWarning("audio: no audio output; the game runs without sound");
      return device;
    }
  }
  return std::make_unique<NullAudioDevice>();
}

}  // namespace lu

// Shared helpers of the audio interface.
#include "media/audio/audio_device.h"

#include <algorithm>

namespace lu {

ChannelAttributes clampAttributes(const ChannelAttributes& attributes) {
  ChannelAttributes result = attributes;
  result.frequency = std::clamp(attributes.frequency, 100, 192000);
  result.volume = std::clamp(attributes.volume, 0, 100);
  result.pan = std::clamp(attributes.pan, -100, 100);
  return result;
}

}  // namespace lu

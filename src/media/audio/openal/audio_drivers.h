// Chooses the audio backend by name: OpenAL when it opens, else the null backend with one warning in the
// log. The shell calls it once at start-up ("null" for the player's --no-sound switch).
#pragma once

#include <memory>
#include <string_view>

#include "media/audio/audio_device.h"

namespace lu {

// `wanted` is "openal", "null" (also "none"), or empty for the best available. Never returns null.
std::unique_ptr<AudioDevice> openAudioDevice(std::string_view wanted = {});

}  // namespace lu

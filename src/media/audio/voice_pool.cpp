// Voice choice for sample playback.
#include "media/audio/voice_pool.h"

namespace lu {

int pickVoice(std::span<const VoiceState> voices) {
  int oldest = -1;
  for (size_t i = 0; i < voices.size(); ++i) {
    if (!voices[i].playing) return static_cast<int>(i);
    // A strict < keeps the earlier index when serials tie: with all three voices playing at
    // serials 7, 3, 3, index 1 is chosen. An empty span leaves -1.
    if (oldest < 0 || voices[i].startSerial < voices[static_cast<size_t>(oldest)].startSerial) {
      oldest = static_cast<int>(i);
    }
  }
  return oldest;
}

}  // namespace lu

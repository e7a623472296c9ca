// Chooses which voice of a sample a new playback takes: an idle one, else the one that started first (it
// has played longest). Shared by every audio backend so that they steal voices the same way.
#pragma once

#include <cstdint>
#include <span>

namespace lu {

struct VoiceState {
  bool playing = false;
  uint64_t startSerial = 0;  // increases with every start; lower means started earlier
};

// Index of the voice to use; -1 for an empty span.
int pickVoice(std::span<const VoiceState> voices);

}  // namespace lu

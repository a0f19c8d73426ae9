#pragma once
#include <string>

#include "audio/playlist/AudioPlayable.h"

namespace Vantorel::Audio {

// Plays the one event it names.
class FMODAudioPlayable : public AudioPlayable {
 public:
  std::string eventName;

  std::string GetAudioEvent() override { return eventName; }
};

}  // namespace Vantorel::Audio

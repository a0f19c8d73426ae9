#pragma once
#include <string>

#include "audio/playlist/AudioControl.h"

namespace Vantorel::Audio {

// An item that plays one event for a whole number of beats.
class AudioPlayable : public AudioControl {
 public:
  int duration = 0;  // beats

  // The event to play now; asked once per turn of the item.
  virtual std::string GetAudioEvent() = 0;
};

}  // namespace Vantorel::Audio

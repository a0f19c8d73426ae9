#pragma once
#include "audio/triggers/AudioStateHook.h"

namespace Lanternfall {

// Stops music at once at its moment.
class StopAudio : public AudioStateHook {
 protected:
  void Act() override;
};

}  // namespace Lanternfall

#pragma once
#include "audio/triggers/AudioStateHook.h"

namespace Lanternfall {

// Plays a sound effect (or, with isSFX off, music) at its moment.
class PlayAudio : public AudioStateHook {
 public:
  bool isSFX = true;

 protected:
  void Act() override;
};

}  // namespace Lanternfall

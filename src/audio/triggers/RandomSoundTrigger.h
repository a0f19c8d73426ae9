#pragma once
#include "engine/core/Component.h"

namespace Lanternfall {

// Starts the audio source beside it at a random pitch and volume when created.
class RandomSoundTrigger : public engine::Component {
 public:
  float SNDminPitch = 1.0f;
  float SNDmaxPitch = 1.0f;
  float SNDminVol = 1.0f;
  float SNDmaxVol = 1.0f;

 protected:
  void Awake() override;
};

}  // namespace Lanternfall

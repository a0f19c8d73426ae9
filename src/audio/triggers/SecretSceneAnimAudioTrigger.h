#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Lanternfall {

// The sound cues of the secret-scene animations, called by their animation events.
class SecretSceneAnimAudioTrigger : public engine::Component {
 public:
  std::string FadeInSnd;
  std::string FadeMidSnd;
  std::string FadeOutSnd;

  void FadeInSound();
  void FadeMidSound();
  void FadeOutSound();
};

}  // namespace Lanternfall

#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Lanternfall {

// Plays and stops one play list by name through the game audio facade, for trying
// play lists out in a scene.
class TestPlayListPlayer : public engine::Component {
 public:
  std::string playListId;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;

  void Play();
  void Stop();
};

}  // namespace Lanternfall

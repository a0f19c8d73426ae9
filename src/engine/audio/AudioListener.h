#pragma once
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// The ears of the scene: the mix is heard only while one listener is enabled. It
// hears every source alike (the game's sound has no position).
class AudioListener : public Component {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener& other) : Component(other) {}
  ~AudioListener() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace engine

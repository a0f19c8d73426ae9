#pragma once
#include "engine/core/Component.h"

namespace Framework {

// A particle effect of the scene as the effect commands drive it: play and
// stop. Nothing is drawn.
class ParticleEffect : public engine::Component {
 public:
  ParticleEffect() = default;
  ParticleEffect(const ParticleEffect& other) : engine::Component(other) {}

  void Play() { m_Playing = true; }
  void Stop() { m_Playing = false; }
  bool isPlaying() const { return m_Playing; }

 private:
  bool m_Playing = false;
};

}  // namespace Framework

#pragma once
#include "engine/core/Component.h"

namespace engine {

// A particle emitter's settings as the game reads and rescales them. Nothing is
// simulated or drawn: effects in this client are placed and scaled, not rendered.
class ParticleSystem : public Component {
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = default;

  // World units.
  float startSize() const { return m_startSize; }
  void set_startSize(float size) { m_startSize = size; }
  // World units per second.
  float startSpeed() const { return m_startSpeed; }
  void set_startSpeed(float speed) { m_startSpeed = speed; }

 private:
  float m_startSize = 1.0f;
  float m_startSpeed = 5.0f;
};

}  // namespace engine

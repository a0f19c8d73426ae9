#pragma once
#include "engine/core/Component.h"

namespace engine {

enum class ParticleSystemRenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3, Mesh = 4 };

// How a particle system's particles would be drawn; kept next to the system so
// the effect's scaling can follow its stretch settings. Draws nothing.
class ParticleSystemRenderer : public Component {
 public:
  ParticleSystemRenderer() = default;
  ParticleSystemRenderer(const ParticleSystemRenderer&) = default;

  ParticleSystemRenderMode renderMode() const { return m_renderMode; }
  void set_renderMode(ParticleSystemRenderMode mode) { m_renderMode = mode; }
  // Stretched particles: length along the motion, and the part of it that grows with speed.
  float lengthScale() const { return m_lengthScale; }
  void set_lengthScale(float scale) { m_lengthScale = scale; }
  float velocityScale() const { return m_velocityScale; }
  void set_velocityScale(float scale) { m_velocityScale = scale; }

 private:
  ParticleSystemRenderMode m_renderMode = ParticleSystemRenderMode::Billboard;
  float m_lengthScale = 2.0f;
  float m_velocityScale = 0.0f;
};

}  // namespace engine

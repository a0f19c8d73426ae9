#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace Lanternfall::UI {

// Rescales a particle effect with the scale of its root object: sizes, speeds
// and stretch lengths follow the scale's length relative to the one recorded
// when the component was created.
class ParticleScaler : public engine::Component {
 public:
  ParticleScaler() = default;
  ParticleScaler(const ParticleScaler&) = default;

  void UpdateScale();
  // UpdateScale, then moves the effect's parts apart by the per-axis change and
  // puts the root's own scale back, so the effect keeps its new size.
  void UpdateScale2();

  // Per active system in order: start size, start speed, and with a particle
  // renderer its length scale and velocity scale.
  std::vector<float> initialSizes;
  float initialScale = 1;
  engine::Vector3 initalScaleVector3;

 protected:
  void Awake() override;
};

}  // namespace Lanternfall::UI

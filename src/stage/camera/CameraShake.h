#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"

namespace Framework {

// Shakes the camera it sits on for a while (the screen-shake command): the
// local position jitters around where it was and returns there at the end.
class CameraShake : public engine::Component {
 public:
  CameraShake() = default;
  CameraShake(const CameraShake& other) : engine::Component(other), magnitude(other.magnitude) {}

  // Largest offset along x and y, in world units.
  float magnitude = 0.1f;

  // A shake asked for during another lengthens it to end `s` seconds from now.
  void Shake(float s);
  bool isShaking() const { return m_Shaking; }

 protected:
  // The routine dies with the object's deactivation: the camera goes back in place.
  void OnDisable() override;

 private:
  engine::Routine ShakeRoutine();

  bool m_Shaking = false;
  double m_EndTime = 0;
  engine::Vector3 m_Origin;
};

}  // namespace Framework

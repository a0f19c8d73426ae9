#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"

namespace Framework {

// Shakes a camera sideways for a while (the screen-shake command): each frame
// the transform jumps to a random x offset around where it stood when the
// component was enabled; when the time is used up it goes back exactly there
// and the component disables itself.
class CameraShake : public engine::Component {
 public:
  CameraShake() = default;
  CameraShake(const CameraShake& other);

  // The transform moved; the component's own when not set.
  engine::Handle<engine::Transform> camTransform;
  // The main camera when not set; not used otherwise.
  engine::Handle<engine::Camera> cam;
  // Remaining shake time, in seconds.
  float shake = 0;
  // Largest sideways offset, in world units.
  float shakeAmount = 0.7f;
  // Seconds of shake used up per second.
  float decreaseFactor = 1.0f;
  float camSize = 0;
  engine::Vector3 originalPos;
  bool IsInit = false;

  // Starts a shake, or sets the remaining time of the one running (which
  // keeps its starting place).
  void Shake(float duration);
  bool isShaking() const { return enabled() && shake > 0; }

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
  // Deactivated mid-shake, the camera goes back in place (and keeps the time left).
  void OnDisable() override;

 private:
  void Init();
};

}  // namespace Framework

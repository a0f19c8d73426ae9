/*
 * Counts a shake time down in Update and offsets the transform from a recorded resting place, so
 * the random offsets don't add up. Shake starts the countdown, and enabling records the place.
 */
#include "stage/camera/CameraShake.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"

namespace Framework {

// The countdown, resting place and IsInit are left at their defaults, so a copy starts still and
// runs its own Init.
CameraShake::CameraShake(const CameraShake& other)
    : engine::Component(other), camTransform(other.camTransform), cam(other.cam), shakeAmount(other.shakeAmount),
      decreaseFactor(other.decreaseFactor), camSize(other.camSize) {}

void CameraShake::RemapReferences(const engine::CloneMap& map) {
  map.Remap(camTransform);
  map.Remap(cam);
}

void CameraShake::Init() {
  if (IsInit) return;
  if (!camTransform) {
    camTransform = transform();
    // Enabled before it knew its transform: the place to return to is where
    // the transform stands now, not the origin.
    if (isActiveAndEnabled()) originalPos = camTransform->localPosition();
  }
  if (!cam) cam = engine::Camera::main();
  IsInit = true;
}

void CameraShake::OnEnable() {
  if (engine::Transform* t = camTransform.Get()) originalPos = t->localPosition();
}

void CameraShake::Start() { Init(); }

void CameraShake::Update() {
  engine::Transform* t = camTransform.Get();
  if (shake > 0) {
    if (t) t->SetLocalPosition(originalPos + engine::Vector3{engine::Random::Range(-1.0f, 1.0f) * shakeAmount, 0, 0});
    // With a decreaseFactor of 2, a shake of 1 lasts half a second.
    shake -= engine::Time::deltaTime() * decreaseFactor;
    return;
  }
  // Zeroed before disabling, so that OnDisable finds no shake to undo.
  shake = 0;
  if (t) t->SetLocalPosition(originalPos);
  SetEnabled(false);
}

void CameraShake::OnDisable() {
  if (shake <= 0) return;
  if (engine::Transform* t = camTransform.Get()) t->SetLocalPosition(originalPos);
}

void CameraShake::Shake(float duration) {
  // Init comes first so that camTransform is set when enabling calls OnEnable, which records the
  // resting place.
  Init();
  shake = duration;
  SetEnabled(true);
}

}  // namespace Framework

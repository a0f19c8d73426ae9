/*
 * Passes screen fades on to the Fade below the camera and pans the camera along its local x. The
 * fade is looked up when first needed, and a pan either jumps at once or runs as a routine,
 * calling arriveAction at the end in both cases.
 */
#include "stage/camera/CameraController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/render/Camera.h"
#include "stage/camera/Fade.h"
#include "tween/TweenfExtensions.h"

namespace Framework {

void CameraController::Awake() { m_Camera = GetComponent<engine::Camera>(); }

Fade* CameraController::fade() {
  // Only a successful search is remembered: while no fade is found, each call searches and logs
  // again, and the fade methods do nothing.
  if (!m_Fade) {
    m_Fade = gameObject()->GetComponentInChildren<Fade>(true);
    if (!m_Fade) engine::Log::Error("The camera has no fade screen below it.");
  }
  return m_Fade.Get();
}

void CameraController::FadeIn(float duration, engine::Color color, std::shared_ptr<engine::Texture> image) {
  if (Fade* f = fade()) f->FadeIn(duration, color, std::move(image));
}

void CameraController::FadeOut(float duration, engine::Color color, std::shared_ptr<engine::Texture> image) {
  if (Fade* f = fade()) f->FadeOut(duration, color, std::move(image));
}

void CameraController::ShowFadeScreen() {
  if (Fade* f = fade()) f->Show();
}

void CameraController::HideFadeScreen() {
  if (Fade* f = fade()) f->Hide();
}

void CameraController::PanToX(float x, float duration, TweenfType easeType, std::function<void()> arriveAction) {
  if (duration != 0) {
    StartRoutine(PanRoutine(x, duration, easeType, std::move(arriveAction)));
    return;
  }
  engine::Vector3 p = transform()->localPosition();
  transform()->SetLocalPosition({x, p.y, p.z});
  if (arriveAction) arriveAction();
}

engine::Routine CameraController::PanRoutine(float x, float duration, TweenfType easeType,
                                             std::function<void()> arriveAction) {
  // The y and z of the goal are read as the routine begins: a camera at (0, 1, -10) panned to 3
  // heads for (3, 1, -10).
  engine::Vector3 p = transform()->localPosition();
  engine::Routine pan = TweenfExtensions::MoveLocal(transform(), {x, p.y, p.z}, duration, easeType, false, false);
  co_await std::move(pan);
  if (arriveAction) arriveAction();
}

}  // namespace Framework

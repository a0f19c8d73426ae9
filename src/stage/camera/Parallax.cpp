/*
 * Switches the Parallax beside a camera component on or off, and does nothing for a null camera or
 * one without a Parallax.
 */
#include "stage/camera/Parallax.h"

#include "engine/core/GameObject.h"

namespace Framework {

void Parallax::SetEnabledOn(const engine::Component* camera, bool enabled) {
  if (!camera) return;
  if (Parallax* parallax = camera->gameObject()->GetComponent<Parallax>()) parallax->SetEnabled(enabled);
}

}  // namespace Framework

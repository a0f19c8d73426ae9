/*
 * Shakes the main camera when it has a CameraShake and goes on at once or after the shake time.
 */
#include "story/scene/ScreenShake.h"

#include "engine/text/Format.h"
#include "stage/camera/CameraShake.h"
#include "story/scene/MainCamera.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::ScreenShake, Framework::Command);

void ScreenShake::OnEnter() {
  if (auto* shake = MainCamera::Get<CameraShake>()) shake->Shake(shakeTime);
  // The blocking wait does not depend on the shake component, so it lasts shakeTime even without
  // one.
  if (block) {
    StartRoutine(ContinueAfter(shakeTime));
  } else {
    Continue();
  }
}

std::string ScreenShake::GetSummary() const {
  return engine::text::Format("Screen Shake:{0}{1}", shakeTime, block ? " with block!" : "");
}

engine::Color ScreenShake::GetButtonColor() const { return MainCamera::ButtonColor(); }

}  // namespace Framework

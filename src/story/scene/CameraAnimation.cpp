/*
 * Starts a clip through the main camera's AnimatorOverride, then goes on at once or, when
 * blocking, after a wait. Playback and wait share one duration, settled on entry. The blocking
 * path switches the parallax on before it continues.
 */
#include "story/scene/CameraAnimation.h"

#include "engine/routine/Waits.h"
#include "engine/text/Format.h"
#include "stage/camera/AnimatorOverride.h"
#include "story/scene/MainCamera.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::CameraAnimation, Framework::Command);

// With a 3 second clip, -1 gives 3, 2 gives 3, 5 stays 5 and 0 stays 0.
float CameraAnimation::AdjustedDuration(float durationTime, const engine::AnimationClip* clip) {
  const float length = clip ? clip->length() : 0;
  if (durationTime < 0) return length;
  if (durationTime > 0 && durationTime < length) return length;
  return durationTime;
}

void CameraAnimation::OnEnter() {
  // The result overwrites the field, so a later entry and the summary see the adjusted value.
  durationTime = AdjustedDuration(durationTime, animationClip.get());
  if (auto* override_ = MainCamera::Get<AnimatorOverride>()) override_->PlayClip(defaultClip, animationClip, durationTime);
  if (!block) {
    Continue();
    return;
  }
  // The command and the time are passed as parameters, not captured: the coroutine outlives the
  // temporary lambda, and captures would die with it.
  StartRoutine([](CameraAnimation* self, float seconds) -> engine::Routine {
    co_await engine::WaitForSeconds(seconds);
    MainCamera::SetParallaxEnabled(true);
    self->Continue();
  }(this, durationTime));
}

std::string CameraAnimation::GetSummary() const {
  return engine::text::Format("Camera Animation:{0}{1}{2}", animationClip ? animationClip->name() + " " : "",
                              durationTime, block ? " with block!" : "");
}

std::string CameraAnimation::GetError() const {
  if (animationClip && durationTime > 0 && durationTime < animationClip->length())
    return "The durationTime is less than animationclipTime.";
  return "";
}

engine::Color CameraAnimation::GetButtonColor() const { return MainCamera::ButtonColor(); }

}  // namespace Framework

/*
 * Swaps clips inside an override controller that wraps the animator's own, and keeps the camera's
 * parallax off while a swapped clip is in place. PlayClip makes the swap, and TimedStop undoes it
 * once the duration has passed.
 */
#include "stage/camera/AnimatorOverride.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/device/Log.h"
#include "engine/render/Camera.h"
#include "stage/camera/Parallax.h"

void AnimatorOverride::Awake() {
  m_camAnimator = GetComponent<engine::Animator>();
  engine::Animator* animator = m_camAnimator.Get();
  if (!animator) {
    engine::Log::Error("AnimatorOverride: the camera has no animator.");
    return;
  }
  m_controller = std::make_shared<engine::AnimatorOverrideController>(animator->runtimeAnimatorController());
  animator->set_runtimeAnimatorController(m_controller);
}

void AnimatorOverride::PlayClip(const std::string& clipName, std::shared_ptr<engine::AnimationClip> clip,
                                float durationTime) {
  Framework::Parallax::SetEnabledOn(engine::Camera::main(), false);
  if (!m_controller) return;
  m_controller->Set(clipName, clip);
  if (!clip) {
    Framework::Parallax::SetEnabledOn(engine::Camera::main(), true);
    return;
  }
  if (engine::Animator* animator = m_camAnimator.Get()) animator->Play(0, -1, 0.0f);
  // With a duration of 0 or less no stop is scheduled, so the clip stays in its entry until a
  // later call replaces or clears it.
  if (durationTime > 0) StartRoutine(TimedStop(clipName, std::move(clip), durationTime));
}

// The arguments are taken by value because the routine outlives the PlayClip call that starts it.
engine::Routine AnimatorOverride::TimedStop(std::string clipName, std::shared_ptr<engine::AnimationClip> clip,
                                            float durationTime) {
  engine::WaitForSeconds wait(durationTime);
  // If clip A is set for 5 seconds and B replaces it after 2, this routine wakes at 5, finds B and
  // leaves it alone.
  co_await wait;
  // Another clip put in meanwhile owns the entry and its own stop.
  if (!m_controller || m_controller->Get(clipName) != clip) co_return;
  m_controller->Set(clipName, nullptr);
  Framework::Parallax::SetEnabledOn(engine::Camera::main(), true);
}

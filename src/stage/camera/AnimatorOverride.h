#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {
class AnimationClip;
class Animator;
class AnimatorOverrideController;
}  // namespace engine

// On the main camera beside its animator: plays a camera animation clip in
// place of one of the animator's own clips, through an override controller
// laid over the animator's controller when the component wakes.
class AnimatorOverride : public engine::Component {
 public:
  AnimatorOverride() = default;
  AnimatorOverride(const AnimatorOverride& other) : engine::Component(other) {}

  // Puts `clip` in place of the named clip and plays it, with the camera's
  // parallax off. A positive duration puts the own clip back after that many
  // seconds, only if the same clip is still in place. No clip clears the entry
  // and turns the parallax back on.
  void PlayClip(const std::string& clipName, std::shared_ptr<engine::AnimationClip> clip, float durationTime);

  engine::AnimatorOverrideController* overrideController() const { return m_controller.get(); }

 protected:
  void Awake() override;

 private:
  engine::Routine TimedStop(std::string clipName, std::shared_ptr<engine::AnimationClip> clip, float durationTime);

  engine::Handle<engine::Animator> m_camAnimator;
  std::shared_ptr<engine::AnimatorOverrideController> m_controller;
};

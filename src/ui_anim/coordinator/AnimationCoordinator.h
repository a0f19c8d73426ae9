#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "ui_anim/coordinator/AnimationCoordinatorData.h"
#include "ui_anim/core/BaseAnimation.h"

namespace Framework::UI::Animation {

// Sequences other animations (graphics or further coordinators): each entry
// starts one run of its target after its delay, and the stack holds for the
// target's planned length where the entry waits. The coordinator's own end
// comes once every tracked run has ended.
class AnimationCoordinator : public BaseAnimation {
 public:
  AnimationCoordinator() = default;
  AnimationCoordinator(const AnimationCoordinator&) = default;

  bool useUnscaledTime = false;
  std::vector<AnimationCoordinatorData> showStack;
  std::vector<AnimationCoordinatorData> hideStack;
  std::vector<AnimationCoordinatorData> clickStack;

  void Stop(bool triggerEndAnimationCallback, bool isRootCall) override;

  // The end handlers of the three runs: each counts one tracked run as ended.
  void OnShowAnimationEnd(BaseAnimation* animationStep);
  void OnHideAnimationEnd(BaseAnimation* animationStep);
  void OnClickAnimationEnd(BaseAnimation* animationStep);

  int remainingCallbacks() const { return _remainingCallbacks; }

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  static float CalculateDuration(const std::vector<AnimationCoordinatorData>& stack);
  std::vector<AnimationCoordinatorData>& StackOf(AnimationStack stack);
  void Play(AnimationStack stack, bool isRootCall) override;
  void ResetStack(AnimationStack stack) override;
  // Worked out from the stack each time, so entries added after the element was
  // made count.
  float Duration(AnimationStack stack) override { return CalculateDuration(StackOf(stack)); }
  engine::Routine Execute(AnimationStack which);
  engine::Routine Wait(float seconds) const;
  // key names the entry's own handler on its target (0: none).
  void OnAnimationEnd(AnimationStack which, BaseAnimation* animation, int key);
  void Finish(AnimationStack which);

  int m_nextHandlerKey = 1;

  bool _triggerEndAnimationCallback = true;
  int _remainingCallbacks = 0;
};

}  // namespace Framework::UI::Animation

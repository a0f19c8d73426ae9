#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "ui_anim/core/BaseAnimation.h"
#include "ui_anim/graphic/AnimationStep.h"

namespace Framework::UI::Animation {

// Plays a UI element's show, hide or click stack of tween steps. Steps that
// wait run one after another; a step that does not wait starts beside the
// chain. The run ends once every step is done; a hide run then switches the
// element off when disableSceneObjectOnHide is set. Screens reset a stack
// before they play it.
class AnimationGraphic : public BaseAnimation {
 public:
  AnimationGraphic() = default;
  AnimationGraphic(const AnimationGraphic&) = default;

  bool disableSceneObjectOnHide = true;
  bool useUnscaledTime = false;
  std::vector<AnimationStep> showStack;
  std::vector<AnimationStep> hideStack;
  std::vector<AnimationStep> clickStack;

  void Stop(bool triggerEndAnimationCallback, bool isRootCall) override;

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  static float CalculateDuration(const std::vector<AnimationStep>& stack);
  std::vector<AnimationStep>& StackOf(AnimationStack stack);
  void Play(AnimationStack stack, bool isRootCall) override;
  void ResetStack(AnimationStack stack) override;
  // Worked out from the stack each time, so entries added after the element was
  // made count.
  float Duration(AnimationStack stack) override { return CalculateDuration(StackOf(stack)); }
  engine::Routine ProcessStack(AnimationStack which, AnimationEnd::Mark callback);
  void EndRun(AnimationStack which, AnimationEnd::Mark callback);
};

}  // namespace Framework::UI::Animation

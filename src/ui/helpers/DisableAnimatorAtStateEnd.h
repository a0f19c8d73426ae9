#pragma once
#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace Lanternfall::UI {

// Switches the animator off once its state has played through, so that a
// disabled animator tells a screen that no opening or closing is running.
class DisableAnimatorAtStateEnd : public engine::StateMachineBehaviour {
 public:
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override {
    (void)layerIndex;
    if (info.normalizedTime >= 1.0f) animator.SetEnabled(false);
  }
};

}  // namespace Lanternfall::UI

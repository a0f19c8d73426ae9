#pragma once
#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;

// Hooks of an animator state. One instance belongs to the state of the controller,
// so every animator that plays the controller calls the same object. Enter runs when
// the state begins (at the start of a transition into it), Update in every later
// evaluation while it plays, Exit when it ends (at the end of a transition out).
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layerIndex) {
    (void)animator, (void)info, (void)layerIndex;
  }
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layerIndex) {
    (void)animator, (void)info, (void)layerIndex;
  }
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layerIndex) {
    (void)animator, (void)info, (void)layerIndex;
  }
};

}  // namespace engine

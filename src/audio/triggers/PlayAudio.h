#pragma once
#include <string>

#include "audio/triggers/StateWhen.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace Lanternfall {

// An animator state hook that plays a sound effect or music at the moment chosen.
// One instance serves every animator of the controller.
class PlayAudio : public engine::StateMachineBehaviour {
 public:
  std::string eventName;
  bool isSFX = true;
  StateWhen when = StateWhen::OnStateEnter;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
  // The engine's animator has no nested state machines, so only a caller that
  // has them calls these.
  virtual void OnStateMachineEnter(engine::Animator& animator, int stateMachinePathHash);
  virtual void OnStateMachineExit(engine::Animator& animator, int stateMachinePathHash);

 private:
  void Act(StateWhen moment);
};

}  // namespace Lanternfall

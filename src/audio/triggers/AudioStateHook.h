#pragma once
#include <string>

#include "audio/triggers/StateWhen.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace Lanternfall {

// An animator state hook that does its audio work at the moment chosen by `when`.
// One instance serves every animator of the controller.
class AudioStateHook : public engine::StateMachineBehaviour {
 public:
  std::string eventName;
  StateWhen when = StateWhen::OnStateEnter;

  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
    Moment(StateWhen::OnStateEnter);
  }
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
    Moment(StateWhen::OnStateExit);
  }
  // The engine's animator has no nested state machines, so only a caller that
  // has them calls these.
  virtual void OnStateMachineEnter(engine::Animator&, int) { Moment(StateWhen::OnStateMachineEnter); }
  virtual void OnStateMachineExit(engine::Animator&, int) { Moment(StateWhen::OnStateMachineExit); }

 protected:
  virtual void Act() = 0;

 private:
  void Moment(StateWhen moment) {
    if (moment == when) Act();
  }
};

}  // namespace Lanternfall

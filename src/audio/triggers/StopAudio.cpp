#include "audio/triggers/StopAudio.h"

#include "audio/game/GameAudioManager.h"

namespace Lanternfall {

void StopAudio::Act(StateWhen moment) {
  if (moment == when) GameAudioManager::Instance()->StopBGM(eventName, 0.0f);
}

void StopAudio::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  Act(StateWhen::OnStateEnter);
}
void StopAudio::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  Act(StateWhen::OnStateExit);
}
void StopAudio::OnStateMachineEnter(engine::Animator&, int) { Act(StateWhen::OnStateMachineEnter); }
void StopAudio::OnStateMachineExit(engine::Animator&, int) { Act(StateWhen::OnStateMachineExit); }

}  // namespace Lanternfall

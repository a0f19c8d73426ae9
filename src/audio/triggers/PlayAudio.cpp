#include "audio/triggers/PlayAudio.h"

#include "audio/game/GameAudioManager.h"

namespace Lanternfall {

void PlayAudio::Act(StateWhen moment) {
  if (moment != when) return;
  if (isSFX) {
    GameAudioManager::Instance()->PlaySFX(eventName, 0.0f, 0.0f);
  } else {
    GameAudioManager::Instance()->PlayBGM(eventName, 0.0f);
  }
}

void PlayAudio::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  Act(StateWhen::OnStateEnter);
}
void PlayAudio::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  Act(StateWhen::OnStateExit);
}
void PlayAudio::OnStateMachineEnter(engine::Animator&, int) { Act(StateWhen::OnStateMachineEnter); }
void PlayAudio::OnStateMachineExit(engine::Animator&, int) { Act(StateWhen::OnStateMachineExit); }

}  // namespace Lanternfall

#include "audio/triggers/EngineAudioEmitter.h"

#include "audio/game/GameAudioManager.h"

namespace Vantorel::Audio {

void EngineAudioEmitter::Handle(EmitterGameEvent moment) {
  if (moment == EmitterGameEvent::None) return;
  auto* audio = Lanternfall::GameAudioManager::Instance();
  if (moment == playEvent) {
    if (isSFX) {
      audio->PlaySFX(evtName, 0.0f, 0.0f);
    } else {
      audio->PlayBGM(evtName, 0.0f);
    }
  }
  // A sound effect is left to end by itself.
  if (moment == stopEvent && !isSFX) audio->StopBGM(evtName, 0.0f);
}

}  // namespace Vantorel::Audio

/*
 * Starts the named event as a sound effect or as music, depending on isSFX.
 */
#include "audio/triggers/PlayAudio.h"

#include "audio/game/GameAudioManager.h"

namespace Lanternfall {

void PlayAudio::Act() {
  if (isSFX) {
    GameAudioManager::Instance()->PlaySFX(eventName, 0.0f, 0.0f);
  } else {
    GameAudioManager::Instance()->PlayBGM(eventName, 0.0f);
  }
}

}  // namespace Lanternfall

/*
 * Acts by passing eventName to the manager's StopBGM with a zero fade.
 */
#include "audio/triggers/StopAudio.h"

#include "audio/game/GameAudioManager.h"

namespace Lanternfall {

void StopAudio::Act() { GameAudioManager::Instance()->StopBGM(eventName, 0.0f); }

}  // namespace Lanternfall

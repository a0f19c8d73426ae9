/*
 * Reads the public fields at each call, so playListId must stay the same between Play and Stop.
 */
#include "audio/triggers/TestPlayListPlayer.h"

#include "audio/game/GameAudioManager.h"

namespace Lanternfall {

void TestPlayListPlayer::Play() { GameAudioManager::Instance()->PlayBGM(playListId, fadeIn); }

void TestPlayListPlayer::Stop() { GameAudioManager::Instance()->StopBGM(playListId, fadeOut); }

}  // namespace Lanternfall

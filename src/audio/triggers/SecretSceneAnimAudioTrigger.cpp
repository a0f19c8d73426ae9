/*
 * Each cue method logs a line and then hands its configured sound name to the shared game audio
 * manager with both float arguments at zero, so the cues differ only in log text and sound name.
 */
#include "audio/triggers/SecretSceneAnimAudioTrigger.h"

#include "audio/game/GameAudioManager.h"
#include "engine/device/Log.h"

namespace Lanternfall {

void SecretSceneAnimAudioTrigger::FadeInSound() {
  engine::Log::Warning("FadeInSnd Triggered");
  GameAudioManager::Instance()->PlaySFX(FadeInSnd, 0.0f, 0.0f);
}

void SecretSceneAnimAudioTrigger::FadeMidSound() {
  engine::Log::Warning("FadeMidSnd Triggered");
  GameAudioManager::Instance()->PlaySFX(FadeMidSnd, 0.0f, 0.0f);
}

void SecretSceneAnimAudioTrigger::FadeOutSound() {
  engine::Log::Warning("FadeOutSnd Triggered");
  GameAudioManager::Instance()->PlaySFX(FadeOutSnd, 0.0f, 0.0f);
}

}  // namespace Lanternfall

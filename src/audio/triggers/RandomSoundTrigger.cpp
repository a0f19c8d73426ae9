/*
 * Draws pitch and volume separately from the configured ranges and sets both before playback
 * starts; without an audio source on the object it logs a warning and plays nothing.
 */
#include "audio/triggers/RandomSoundTrigger.h"

#include "audio/playlist/AudioRandom.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"

namespace Lanternfall {

void RandomSoundTrigger::Awake() {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) {
    engine::Log::Warning("RandomSoundTrigger on '" + name() + "' has no audio source beside it");
    return;
  }
  source->SetPitch(Vantorel::Audio::AudioRandom::Range(SNDminPitch, SNDmaxPitch));
  source->SetVolume(Vantorel::Audio::AudioRandom::Range(SNDminVol, SNDmaxVol));
  source->Play();
}

}  // namespace Lanternfall

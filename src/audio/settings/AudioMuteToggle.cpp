#include "audio/settings/AudioMuteToggle.h"

#include "audio/settings/EngineAudioManager.h"

void AudioMuteToggle::Awake() {
  if (!toggle) return;
  // Shown before listening, so showing it does not write the mute back.
  toggle->SetIsOn(!Vantorel::Audio::EngineAudioManager::Instance()->GetMute(groupName));
  toggle->onValueChanged().Add(this, &AudioMuteToggle::OnValueChanged);
}

void AudioMuteToggle::OnValueChanged(bool isOn) {
  Vantorel::Audio::EngineAudioManager::Instance()->SetMute(groupName, !isOn);
}

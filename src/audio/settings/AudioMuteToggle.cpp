#include "audio/settings/AudioMuteToggle.h"

#include "audio/settings/EngineAudioManager.h"

void AudioMuteToggle::Awake() {
  engine::Toggle* t = toggle.Get();
  if (!t) return;
  // Shown before listening, so showing it does not write the mute back.
  t->SetIsOn(!Vantorel::Audio::EngineAudioManager::Instance()->GetMute(groupName));
  t->onValueChanged().AddListener(this, &AudioMuteToggle::OnValueChanged);
}

void AudioMuteToggle::OnValueChanged(bool isOn) {
  Vantorel::Audio::EngineAudioManager::Instance()->SetMute(groupName, !isOn);
}

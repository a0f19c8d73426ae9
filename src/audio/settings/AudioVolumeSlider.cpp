#include "audio/settings/AudioVolumeSlider.h"

#include "audio/settings/EngineAudioManager.h"

void AudioVolumeSlider::Awake() {
  engine::Slider* s = slider.Get();
  if (!s) return;
  // Shown before listening, so showing it does not write the volume back.
  s->SetValue(Vantorel::Audio::EngineAudioManager::Instance()->GetVolume(groupName));
  s->onValueChanged().AddListener(this, &AudioVolumeSlider::OnValueChanged);
}

void AudioVolumeSlider::OnValueChanged(float value) {
  Vantorel::Audio::EngineAudioManager::Instance()->SetVolume(groupName, value);
}

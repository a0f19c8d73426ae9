/*
 * Registers the listener with the running audio system while it is enabled and withdraws it on
 * disable or destruction.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioListener::~AudioListener() {
  if (system_) system_->Remove(this);
}

void AudioListener::OnEnable() {
  system_ = &AudioSystem::Current();
  system_->Add(this);
}

void AudioListener::OnDisable() {
  if (system_) system_->Remove(this);
  system_ = nullptr;
}

}  // namespace engine

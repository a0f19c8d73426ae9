#pragma once
#include <memory>

#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/core/Component.h"

// Moves the mixer to one snapshot while its object exists and to another once
// it is gone (a dimmed mix behind a dialog, say).
class AudioSnapshotControl : public engine::Component {
 public:
  std::shared_ptr<engine::AudioMixerSnapshot> onEnable;
  std::shared_ptr<engine::AudioMixerSnapshot> onDisable;
  float onEnableTime = 0.0f;
  float onDisableTime = 0.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

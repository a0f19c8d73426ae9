#pragma once
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/controls/Toggle.h"

// Binds a toggle to the mute of an audio group: on means heard.
class AudioMuteToggle : public engine::Component {
 public:
  engine::Handle<engine::Toggle> toggle;
  std::string groupName;

  void OnValueChanged(bool isOn);
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(toggle); }

 protected:
  void Awake() override;
};

#pragma once
#include <string>

#include "engine/core/Component.h"
#include "foundation/util/device/IToggle.h"

// Binds a toggle to the mute of an audio group: on means heard.
class AudioMuteToggle : public engine::Component {
 public:
  // The toggle must outlive this component.
  Framework::Utils::IToggle* toggle = nullptr;
  std::string groupName;

  void OnValueChanged(bool isOn);

 protected:
  void Awake() override;
};

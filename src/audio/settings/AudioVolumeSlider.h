#pragma once
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/controls/Slider.h"

// Binds a slider to the volume of an audio group.
class AudioVolumeSlider : public engine::Component {
 public:
  engine::Handle<engine::Slider> slider;
  std::string groupName;

  void OnValueChanged(float value);
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(slider); }

 protected:
  void Awake() override;
};

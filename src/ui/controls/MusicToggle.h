#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/controls/Toggle.h"

namespace Lanternfall::UI {

// A toggle on the game's mute flag: on while the sound plays. The flag is
// not saved, so every start plays sound again.
class MusicToggle : public engine::Component {
 public:
  MusicToggle() = default;
  MusicToggle(const MusicToggle&) = default;

  void OnValueChanged(bool isOn);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(toggle); }

  engine::Handle<engine::Toggle> toggle;

 protected:
  void Awake() override;
};

}  // namespace Lanternfall::UI

#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/controls/Toggle.h"

namespace Lanternfall::UI {

// The online toggle: shown on; a change stores the offline switch and quits,
// so the next start picks the mode up.
class NetworkSettingsButton : public engine::Component {
 public:
  NetworkSettingsButton() = default;
  NetworkSettingsButton(const NetworkSettingsButton&) = default;

  void OnValueChanged(bool isOn);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(onlineButton); }

  engine::Handle<engine::Toggle> onlineButton;

 protected:
  void Awake() override;
};

}  // namespace Lanternfall::UI

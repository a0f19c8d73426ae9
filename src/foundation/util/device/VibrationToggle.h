#pragma once
#include "engine/core/Component.h"
#include "foundation/util/device/IToggle.h"

namespace Framework::Utils {

// Binds the settings screen's toggle to the vibration switch: when created it
// shows the switch, and every change of the toggle sets it.
class VibrationToggle : public engine::Component {
 public:
  // The toggle must outlive this component.
  explicit VibrationToggle(IToggle* toggle = nullptr) : toggle(toggle) {}

  void OnValueChanged(bool isOn);

  IToggle* toggle;

 protected:
  void Awake() override;
};

}  // namespace Framework::Utils

#include "foundation/util/device/VibrationToggle.h"

#include "foundation/util/device/VibrationManager.h"

namespace Framework::Utils {

void VibrationToggle::Awake() {
  if (!toggle) return;
  // Shown before listening, so showing it does not write the switch back.
  toggle->SetIsOn(VibrationManager::IsEnabled());
  toggle->onValueChanged().Add(this, &VibrationToggle::OnValueChanged);
}

void VibrationToggle::OnValueChanged(bool isOn) { VibrationManager::SetIsEnabled(isOn); }

}  // namespace Framework::Utils

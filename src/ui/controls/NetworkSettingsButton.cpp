/*
 * Turns a change of the toggle into a stored switch followed by quitting.
 */
#include "ui/controls/NetworkSettingsButton.h"

#include "ui/backkey/AndroidQuit.h"
#include "ui/controls/ServerSettings.h"

namespace Lanternfall::UI {

void NetworkSettingsButton::Awake() {
  engine::Toggle* toggle = onlineButton.Get();
  if (!toggle) return;
  toggle->SetIsOn(true);
  // Added only after SetIsOn: a listener already in place could take that call for a change and
  // quit at start.
  toggle->onValueChanged().AddListener(this, &NetworkSettingsButton::OnValueChanged);
}

void NetworkSettingsButton::OnValueChanged(bool isOn) {
  ServerSettings::SetIsOffline(!isOn);
  AndroidQuit::QuitApplication();
}

}  // namespace Lanternfall::UI

/*
 * Gates vibration behind a cached preference and forwards it to a replaceable motor. The cache and
 * the motor are function-local statics, created at first use and shared by all callers.
 */
#include "foundation/util/device/VibrationManager.h"

#include <optional>

#include "engine/io/PlayerPrefs.h"
#include "foundation/util/device/LoggedVibrator.h"

namespace Framework::Utils {

namespace {

// Empty means not read yet, which differs from a stored "off".
std::optional<bool>& Enabled() {
  static std::optional<bool> isEnabled;
  return isEnabled;
}

std::shared_ptr<IVibrator>& Vibrator() {
  static std::shared_ptr<IVibrator> vibrator = std::make_shared<LoggedVibrator>();
  return vibrator;
}

}  // namespace

bool VibrationManager::IsEnabled() {
  auto& isEnabled = Enabled();
  // Any non-zero stored value counts as on.
  if (!isEnabled) isEnabled = engine::PlayerPrefs::GetInt(PrefsKey, 1) != 0;
  return *isEnabled;
}

void VibrationManager::SetIsEnabled(bool enabled) {
  // Cache and store change together, so the next IsEnabled needs no read.
  Enabled() = enabled;
  engine::PlayerPrefs::SetInt(PrefsKey, enabled ? 1 : 0);
}

void VibrationManager::Vibrate() {
  if (IsEnabled()) Vibrator()->Vibrate();
}

void VibrationManager::SetVibrator(std::shared_ptr<IVibrator> vibrator) {
  Vibrator() = vibrator ? std::move(vibrator) : std::make_shared<LoggedVibrator>();
}

void VibrationManager::Reload() { Enabled().reset(); }

}  // namespace Framework::Utils

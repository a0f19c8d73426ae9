#pragma once
#include <memory>

#include "foundation/util/device/IVibrator.h"

namespace Framework::Utils {

// The player's vibration switch, kept in the preference store under
// "Vibrate" (an int; absent means on).
class VibrationManager {
 public:
  static constexpr const char* PrefsKey = "Vibrate";

  // Read from the preference store at first use.
  static bool IsEnabled();
  // Writes 1 or 0 without saving the store; the next save (at the latest
  // when the app quits) keeps it.
  static void SetIsEnabled(bool enabled);
  // One short vibration when enabled.
  static void Vibrate();

  // The motor; null restores the logged stand-in.
  static void SetVibrator(std::shared_ptr<IVibrator> vibrator);
  // Reads the switch again at the next use, as a fresh start of the app does.
  static void Reload();
};

}  // namespace Framework::Utils

#pragma once
#include "foundation/util/device/IVibrator.h"

namespace Framework::Utils {

// Stands in for the motor of a phone: it logs each vibration it would make.
class LoggedVibrator : public IVibrator {
 public:
  static constexpr const char* kLogLine = "Vibrator: one short vibration";
  void Vibrate() override;
};

}  // namespace Framework::Utils

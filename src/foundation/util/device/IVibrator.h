#pragma once

namespace Framework::Utils {

// The device's vibration motor.
class IVibrator {
 public:
  virtual ~IVibrator() = default;
  // One short vibration.
  virtual void Vibrate() = 0;
};

}  // namespace Framework::Utils

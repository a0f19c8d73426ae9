#pragma once
#include <string>

#include "foundation/login/DevicePlatform.h"

namespace Lanternfall {

// The device identity of the login and the redirect query.
class DeviceIdHelper {
 public:
  // Preference key of the id given out first.
  static constexpr const char* DeviceIdKey = "DeviceId";

  // The services library's device id, else (with an error logged) the
  // platform's unique identifier. The first id given out is stored and kept,
  // so a passing failure of the library never logs the player into another
  // profile. Never fails.
  static std::string GetDeviceId();
  static Kestrix::BaseGame::DevicePlatform GetDevicePlatform() { return Kestrix::BaseGame::DevicePlatform::GooglePlay; }
};

}  // namespace Lanternfall

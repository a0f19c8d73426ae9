#pragma once
#include <memory>

#include "platform/services/vantservices/String.h"

namespace VantServices {

class PlatformHelper {
 public:
  // The device's identifier, available without a session; owned by the caller.
  // Raises VantServicesException when the library can't be reached.
  static std::unique_ptr<String> getDeviceId();
};

}  // namespace VantServices

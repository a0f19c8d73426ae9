#pragma once
#include <string>

#include "foundation/login/DevicePlatform.h"

namespace Kestrix::ClientSDK {

// What the server-address start-up reads of the game: the configured host, the
// device and build facts and the offline switch. Each lookup reads them afresh,
// so a retry sees a host changed in between.
class IClientServiceEnvironment {
 public:
  virtual ~IClientServiceEnvironment() = default;
  // The game server host root of the global settings.
  virtual std::string HostUrl() = 0;
  virtual std::string DeviceId() = 0;
  virtual Kestrix::BaseGame::DevicePlatform DevicePlatform() = 0;
  virtual std::string GameMainVersion() = 0;
  virtual std::string GameBuildId() = 0;
  virtual bool IsOffline() = 0;
};

}  // namespace Kestrix::ClientSDK

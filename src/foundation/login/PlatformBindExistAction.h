#pragma once
#include <string>

#include "foundation/login/AccountServicePlatform.h"
#include "foundation/actions/BaseAction.h"
#include "foundation/login/DevicePlatform.h"

namespace Kestrix::BaseGame {

// Switches to the profile already bound to the social account. The token and
// the device id are credentials: never log this action's text.
class PlatformBindExistAction : public BaseAction {
 public:
  Kestrix::BaseGame::AccountServicePlatform AccountServicePlatform =
      Kestrix::BaseGame::AccountServicePlatform::Apple;                                 // "platform"
  Nullable<std::string> AccountServiceToken;                                            // "token"
  Kestrix::BaseGame::DevicePlatform DevicePlatform = Kestrix::BaseGame::DevicePlatform::None;  // "device_platform"
  Nullable<std::string> DeviceId;                                                       // "device_id"
};

}  // namespace Kestrix::BaseGame

#pragma once
#include <string>

#include "foundation/login/AccountServicePlatform.h"
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

// Binds the social account to the current profile. The token and the device
// id are credentials: never log this action's text.
class PlatformBindBlankAction : public BaseAction {
 public:
  Kestrix::BaseGame::AccountServicePlatform AccountServicePlatform =
      Kestrix::BaseGame::AccountServicePlatform::Apple;  // "platform"
  Nullable<std::string> AccountServiceToken;             // "token"
  Nullable<std::string> DeviceId;                        // "device_id"
  bool UnBindPreviousProfile = false;                    // "un_bind_previous_profile" (a field)
};

}  // namespace Kestrix::BaseGame

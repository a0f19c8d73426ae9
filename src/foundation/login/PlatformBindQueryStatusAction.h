#pragma once
#include <string>

#include "foundation/login/AccountServicePlatform.h"
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

// The token is a credential: never log this action's text.
class PlatformBindQueryStatusAction : public BaseAction {
 public:
  Kestrix::BaseGame::AccountServicePlatform AccountServicePlatform =
      Kestrix::BaseGame::AccountServicePlatform::Apple;  // "platform"
  Nullable<std::string> AccountServiceToken;             // "token"
  Nullable<std::string> DisplayName;                     // "display_name"
};

}  // namespace Kestrix::BaseGame

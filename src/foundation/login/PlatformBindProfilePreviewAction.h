#pragma once
#include <string>

#include "foundation/login/AccountServicePlatform.h"
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

// The token is a credential: never log this action's text.
class PlatformBindProfilePreviewAction : public BaseAction {
 public:
  AccountServicePlatform TargetPlatform = AccountServicePlatform::Apple;  // "platform"
  Nullable<std::string> SocialToken;                                     // "token"
};

}  // namespace Kestrix::BaseGame

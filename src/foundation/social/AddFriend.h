/*
 * Actor action with three optional strings, which its registration maps to JSON keys starting with
 * invite_.
 */
#pragma once
#include <string>

#include "foundation/actions/ActorAction.h"

namespace Kestrix::BaseGame {

class AddFriend : public ActorAction {
 public:
  Nullable<std::string> invitePlayerId;
  Nullable<std::string> inviteCertification;
  Nullable<std::string> socialPlatform;
};

}  // namespace Kestrix::BaseGame

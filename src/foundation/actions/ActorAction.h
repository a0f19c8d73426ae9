#pragma once
#include <string>

#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

// An action run by a player's actor; the protocol version picks the handler.
class ActorAction : public BaseAction {
 public:
  ~ActorAction() override = 0;

  Nullable<std::string> ProtocolVersion = std::string("default");
};

}  // namespace Kestrix::BaseGame

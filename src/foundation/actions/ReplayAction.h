#pragma once
#include "foundation/actions/ActorAction.h"

namespace Kestrix::BaseGame {

// Base of the actions replayed by the same rules on the client and the server.
class ReplayAction : public ActorAction {
 public:
  ~ReplayAction() override = 0;
};

}  // namespace Kestrix::BaseGame

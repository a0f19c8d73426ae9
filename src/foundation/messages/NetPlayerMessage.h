#pragma once
#include <memory>

#include "foundation/messages/PlayerMessage.h"

namespace Kestrix::BaseGame {

// Plain holder of one message (not a record).
class NetPlayerMessage {
 public:
  std::shared_ptr<PlayerMessage> msg;
};

}  // namespace Kestrix::BaseGame

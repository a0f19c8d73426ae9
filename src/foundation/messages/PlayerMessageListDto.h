/*
 * A record that wraps a list of player messages, which may be null or empty.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/messages/PlayerMessage.h"

namespace Kestrix::BaseGame {

class PlayerMessageListDto : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<PlayerMessage>>> Msgs;
};

}  // namespace Kestrix::BaseGame

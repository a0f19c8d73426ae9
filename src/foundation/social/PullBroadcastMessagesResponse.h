/*
 * Carries a batch of broadcast messages. Msgs starts null, not empty, so check it before walking
 * the list.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/social/BroadcastMessageDTO.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class PullBroadcastMessagesResponse : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<BroadcastMessageDTO>>> Msgs;
};

}  // namespace Kestrix::BaseGame

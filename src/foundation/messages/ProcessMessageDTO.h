/*
 * Describes a message to claim within ProcessBatchMessagesAction.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/messages/PlayerMessageItemDTO.h"

namespace Kestrix::BaseGame {

// One message of a batch claim.
class ProcessMessageDTO : public SerializableDataBase {
 public:
  Nullable<std::string> messageCategory;
  Nullable<std::string> messageType;
  Nullable<std::string> messageId;
  // Starts as an empty list rather than null, just as properties starts as an empty map;
  // ProcessMessageAction gives neither a starting value.
  Nullable<std::vector<std::shared_ptr<PlayerMessageItemDTO>>> messageItems =
      std::vector<std::shared_ptr<PlayerMessageItemDTO>>();
  Nullable<OrderedMap<std::string, Nullable<std::string>>> properties =
      OrderedMap<std::string, Nullable<std::string>>();
};

}  // namespace Kestrix::BaseGame

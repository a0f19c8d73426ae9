/*
 * One broadcast message with its sender, time and content. Ids, sender name and type start as
 * empty strings, but body and channel start null, so readers must handle both.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class BroadcastMessageDTO : public SerializableDataBase {
 public:
  Nullable<std::string> MessageId = std::string();
  Nullable<std::string> SenderId = std::string();
  Nullable<std::string> SenderName = std::string();
  int64_t SendTimestamp = 0;
  Nullable<std::string> MessageType = std::string();
  Nullable<std::vector<Nullable<std::string>>> MessageBody;
  Nullable<std::string> BroadcastChannel;
};

}  // namespace Kestrix::BaseGame

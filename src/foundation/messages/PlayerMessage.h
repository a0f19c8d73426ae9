#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/messages/PlayerMessageItemDTO.h"

namespace Kestrix::BaseGame {

// The server's mail to one player. Times are Unix seconds.
class PlayerMessage : public SerializableDataBase {
 public:
  // An expire time of 0 never expires.
  bool IsExpired(int64_t utcNow) const { return expireTime != 0 && utcNow >= expireTime; }

  int64_t msgIndex = 0;
  Nullable<std::string> msgId;
  // A PlayerMessageCategory as text (member name or number).
  Nullable<std::string> msgCategory;
  Nullable<std::string> msgType;
  Nullable<std::string> msgTitle;
  Nullable<std::string> recipientId;
  Nullable<std::string> sourceId;
  int64_t timestamp = 0;
  int64_t expireTime = 0;
  bool isRead = false;
  bool holdAfterRead = false;
  Nullable<OrderedMap<std::string, Nullable<std::string>>> properties;
  Nullable<std::vector<std::shared_ptr<PlayerMessageItemDTO>>> attachedItems;
};

}  // namespace Kestrix::BaseGame

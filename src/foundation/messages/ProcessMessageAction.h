#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/messages/PlayerMessageItemDTO.h"
#include "foundation/actions/ReplayAction.h"

namespace Kestrix::BaseGame {

// Claims one player message; the game's pre-handler grants its items.
class ProcessMessageAction : public ReplayAction {
 public:
  Nullable<std::string> messageCategory;
  Nullable<std::string> messageType;
  Nullable<std::string> messageId;
  Nullable<std::vector<std::shared_ptr<PlayerMessageItemDTO>>> messageItems;
  // Kept locally only; not part of the wire form.
  Nullable<OrderedMap<std::string, Nullable<std::string>>> properties;
};

}  // namespace Kestrix::BaseGame

#pragma once
#include <cstdint>
#include <string>

#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class PullMessagesAction : public BaseAction {
 public:
  // PlayerMessageCategory member name -> last message index already held.
  Nullable<OrderedMap<std::string, int64_t>> startList;
};

}  // namespace Kestrix::BaseGame

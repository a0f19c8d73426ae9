#pragma once
#include <string>

#include "foundation/BaseAction.h"
#include "foundation/OrderedMap.h"

namespace Kestrix::BaseGame {

class PullLiveEvent : public BaseAction {
 public:
  // Event type to the signature the client holds.
  Nullable<OrderedMap<std::string, Nullable<std::string>>> LiveEventConfigHashes;
};

}  // namespace Kestrix::BaseGame

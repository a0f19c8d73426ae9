#pragma once
#include <string>

#include "foundation/OrderedMap.h"
#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class PullLiveEvent : public BaseAction {
 public:
  // Event type to the signature the client holds.
  Nullable<OrderedMap<std::string, Nullable<std::string>>> LiveEventConfigHashes;
};

}  // namespace Kestrix::BaseGame

#pragma once
#include <string>

#include "foundation/actions/BaseAction.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

class PullLiveEvent : public BaseAction {
 public:
  // Event type to the signature the client holds.
  Nullable<OrderedMap<std::string, Nullable<std::string>>> LiveEventConfigHashes;
};

}  // namespace Kestrix::BaseGame

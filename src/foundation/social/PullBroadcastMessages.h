#pragma once
#include <cstdint>

#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class PullBroadcastMessages : public BaseAction {
 public:
  // The newest send time the client has seen.
  int64_t lastUpdateTimestamp = 0;
};

}  // namespace Kestrix::BaseGame

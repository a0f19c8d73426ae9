#pragma once
#include <cstdint>

#include "foundation/actions/ReplayAction.h"

namespace Kestrix::BaseGame {

// Tells the server which live-event version the client has taken; replayed there only.
class ActiveLiveEventConfig : public ReplayAction {
 public:
  int64_t liveEventVersion = 0;
};

}  // namespace Kestrix::BaseGame

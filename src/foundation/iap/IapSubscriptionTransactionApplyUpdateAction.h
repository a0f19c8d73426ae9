#pragma once
#include <cstdint>

#include "foundation/actions/ReplayAction.h"

namespace Kestrix::BaseGame {

// Confirms an applied subscription update; replayed by the server only.
class IapSubscriptionTransactionApplyUpdateAction : public ReplayAction {
 public:
  // The number of the update the client has just applied.
  int64_t Revision = 0;
};

}  // namespace Kestrix::BaseGame

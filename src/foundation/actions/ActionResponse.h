/*
 * Extends the base response with an optional attachment and a set of notification bits.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "foundation/actions/ActionResponseHitchhiker.h"
#include "foundation/actions/BaseActionResponse.h"

namespace Kestrix::BaseGame {

class ActionResponse : public BaseActionResponse {
 public:
  // Null unless something is attached.
  std::shared_ptr<ActionResponseHitchhiker> Hitchhiker;
  // PlayerNotificationFlags bits.
  int64_t NotificationFlags = 0;
};

}  // namespace Kestrix::BaseGame

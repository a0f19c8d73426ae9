#pragma once
#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActionHandlers {

// KestrixShopRedeemAction: the server grants a redeemed offer through player
// messages, so locally the offer is only looked up and the player data saved.
class KestrixShopRedeemHandler final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActionHandlers

#pragma once
#include "foundation/BaseHandlerContext.h"
#include "foundation/ReplayAction.h"

namespace LnF::ReplayActionHandlers {

// KestrixShopRedeemAction: the server grants a redeemed offer through player
// messages, so locally the offer is only looked up and the player data saved.
class KestrixShopRedeemHandler final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActionHandlers

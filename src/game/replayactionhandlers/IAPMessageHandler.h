#pragma once
#include "game/replayactionhandlers/MessageHandler.h"

namespace LnF::ReplayActionHandlers {

// (IapRedeemMessage, "IapRedeem"): a redeemed purchase marks the player as a payer, then grants its items; one
// "iap_redeem" wave per item.
class IAPMessageHandler final : public MessageHandler {
 public:
  void Handle(Kestrix::BaseGame::HandlerContext& context, Kestrix::BaseGame::ProcessMessageAction& action) override;
};

}  // namespace LnF::ReplayActionHandlers

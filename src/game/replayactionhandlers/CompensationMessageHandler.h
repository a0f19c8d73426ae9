#pragma once
#include "game/replayactionhandlers/MessageHandler.h"

namespace LnF::ReplayActionHandlers {

// (AttachableMessage, "RedeemMail"): a compensation mail; one "compensation_received" wave per item.
class CompensationMessageHandler final : public MessageHandler {
 public:
  void Handle(Kestrix::BaseGame::HandlerContext& context, Kestrix::BaseGame::ProcessMessageAction& action) override;
};

}  // namespace LnF::ReplayActionHandlers

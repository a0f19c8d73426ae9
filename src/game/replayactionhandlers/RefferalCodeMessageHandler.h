#pragma once
#include "game/replayactionhandlers/MessageHandler.h"

namespace LnF::ReplayActionHandlers {

// (ReferralCode, "ReferralCodeCounting"): friends who entered the player's code; no wave.
class RefferalCodeMessageHandler final : public MessageHandler {
 public:
  void Handle(Kestrix::BaseGame::HandlerContext& context, Kestrix::BaseGame::ProcessMessageAction& action) override;
};

}  // namespace LnF::ReplayActionHandlers

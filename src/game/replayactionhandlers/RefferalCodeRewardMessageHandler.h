#pragma once
#include "game/replayactionhandlers/MessageHandler.h"

namespace LnF::ReplayActionHandlers {

// (ReferralCode, "InputReferralCodeReward"): the reward for entering a code; one "enter_refer_code" wave per item.
class RefferalCodeRewardMessageHandler final : public MessageHandler {
 public:
  void Handle(Kestrix::BaseGame::HandlerContext& context, Kestrix::BaseGame::ProcessMessageAction& action) override;
};

}  // namespace LnF::ReplayActionHandlers

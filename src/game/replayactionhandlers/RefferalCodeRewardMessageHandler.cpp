/*
 * Claims the reward message for an entered referral code: the shared claim routine grants and
 * saves the items, and a callback reports each one.
 */
#include "game/replayactionhandlers/RefferalCodeRewardMessageHandler.h"

#include "foundation/messages/PlayerMessageTypes.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"

namespace LnF::ReplayActionHandlers {

void RefferalCodeRewardMessageHandler::Handle(Kestrix::BaseGame::HandlerContext& context,
                                              Kestrix::BaseGame::ProcessMessageAction& action) {
  // The callback runs after the item it receives has been granted, so a claim refused for an item
  // without a handler sends no wave.
  ProcessMessageActionHandler::ClaimItems(context, action, [&](ItemHandler& handler, const auto& item) {
    // The call goes to the handler found for this item; action goes along beside the item.
    handler.EnterReferCodeReceivedTrack(context, action, item);
  });
}

}  // namespace LnF::ReplayActionHandlers

LNF_MESSAGE_HANDLER(LnF::ReplayActionHandlers::RefferalCodeRewardMessageHandler,
                    LnF::ReplayActionHandlers::MessageHandlerClassAttribute(
                        Kestrix::BaseGame::PlayerMessageCategory::ReferralCode,
                        Kestrix::BaseGame::PlayerMessageTypes::InputReferralCodeReward))

/*
 * Claims a referral-code message by granting its attached items through the shared claim routine,
 * which also does the saving.
 */
#include "game/replayactionhandlers/RefferalCodeMessageHandler.h"

#include "foundation/messages/PlayerMessageTypes.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"

namespace LnF::ReplayActionHandlers {

void RefferalCodeMessageHandler::Handle(Kestrix::BaseGame::HandlerContext& context,
                                        Kestrix::BaseGame::ProcessMessageAction& action) {
  // No afterItem callback is passed, so the default nullptr applies and a grant is not followed by
  // a wave from here.
  ProcessMessageActionHandler::ClaimItems(context, action);
}

}  // namespace LnF::ReplayActionHandlers

// The category and type together form the lookup key, and a second class under the same pair makes
// BuildRegistries throw.
LNF_MESSAGE_HANDLER(LnF::ReplayActionHandlers::RefferalCodeMessageHandler,
                    LnF::ReplayActionHandlers::MessageHandlerClassAttribute(
                        Kestrix::BaseGame::PlayerMessageCategory::ReferralCode,
                        Kestrix::BaseGame::PlayerMessageTypes::ReferralCodeCounting))

/*
 * Passes a compensation mail to ProcessMessageActionHandler::ClaimItems, which checks, grants and
 * saves the items, and adds only the wave sent for each; registration during static initialization
 * makes it findable by category and type.
 */
#include "game/replayactionhandlers/CompensationMessageHandler.h"

#include "foundation/messages/PlayerMessageTypes.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"

namespace LnF::ReplayActionHandlers {

void CompensationMessageHandler::Handle(Kestrix::BaseGame::HandlerContext& context,
                                        Kestrix::BaseGame::ProcessMessageAction& action) {
  ProcessMessageActionHandler::ClaimItems(context, action, [&](ItemHandler& handler, const auto& item) {
    // Runs after the item's Claim, so the wave's current value already includes the amount.
    handler.CompensationReceivedTrack(context, item);
  });
}

}  // namespace LnF::ReplayActionHandlers

LNF_MESSAGE_HANDLER(
    LnF::ReplayActionHandlers::CompensationMessageHandler,
    LnF::ReplayActionHandlers::MessageHandlerClassAttribute(Kestrix::BaseGame::PlayerMessageCategory::AttachableMessage,
                                                            Kestrix::BaseGame::PlayerMessageTypes::RedeemMail))

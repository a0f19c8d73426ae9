#include "game/replayactionhandlers/IAPMessageHandler.h"

#include "foundation/messages/PlayerMessageTypes.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActionHandlers {

void IAPMessageHandler::Handle(Kestrix::BaseGame::HandlerContext& context,
                               Kestrix::BaseGame::ProcessMessageAction& action) {
  // Checked before the payer mark, so a refused claim changes nothing.
  ProcessMessageActionHandler::CheckItems(action);
  ReplayActions::HandlerSupport::Proxy<LnF::Game::Data::PlayerSaveProxy>(context).RecordPayer();
  if (!action.messageItems || action.messageItems->empty()) {
    // A purchase without items still makes a payer; the mark is saved like any change.
    ReplayActions::HandlerSupport::Save(context);
    return;
  }
  ProcessMessageActionHandler::ClaimItems(context, action, [&](ItemHandler& handler, const auto& item) {
    handler.IAPReceivedTrack(context, action, item);
  });
}

}  // namespace LnF::ReplayActionHandlers

LNF_MESSAGE_HANDLER(
    LnF::ReplayActionHandlers::IAPMessageHandler,
    LnF::ReplayActionHandlers::MessageHandlerClassAttribute(Kestrix::BaseGame::PlayerMessageCategory::IapRedeemMessage,
                                                            Kestrix::BaseGame::PlayerMessageTypes::IapRedeem))

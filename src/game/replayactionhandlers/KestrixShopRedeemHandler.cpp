/*
 * Answers a shop redemption locally by looking up the offer and saving the player data; the
 * lookup's result is dropped.
 */
#include "game/replayactionhandlers/KestrixShopRedeemHandler.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "foundation/world/GameWorld.h"
#include "foundation/shop/KestrixShop.h"
#include "foundation/shop/KestrixShopRedeemAction.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActionHandlers {

using LnF::ReplayActions::HandlerSupport;

void KestrixShopRedeemHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                         Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<Kestrix::BaseGame::KestrixShopRedeemAction>(baseAction);
  // An absent shop or offer is no error: the lookup grants nothing either way.
  if (auto shop = context.GameWorld->Shop()) shop->GetOffer(action.offerId);
  // Runs whether or not a shop was found, so the action ends in a save in both cases.
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActionHandlers

// Binds PreHandle to KestrixShopRedeemAction, the same type PreHandle takes its action as; the two
// must be changed together.
KX_ACTION_HANDLER(LnF::ReplayActionHandlers::KestrixShopRedeemHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(Kestrix::BaseGame::KestrixShopRedeemAction)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}

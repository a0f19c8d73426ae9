/*
 * Pays out an item's own reward when the player holds enough of its pieces. CollectionItems::Find
 * supplies the piece count and the reward, and the reward type selects the handler that grants it.
 * The claim is recorded per item id in the item data, and every check runs before the grant.
 */
#include "game/replayactions/items/ClaimCollectionRewardByItemHandle.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/ItemConfig.h"
#include "game/data/PlayerItemProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"
#include "game/replayactions/items/ClaimCollectionRewardByItem.h"
#include "game/replayactions/items/CollectionItems.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

void ClaimCollectionRewardByItemHandle::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                                  Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<ClaimCollectionRewardByItem>(baseAction);
  auto& itemProxy = HandlerSupport::Proxy<LnF::Game::Data::PlayerItemProxy>(context);
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::ItemConfig>(context, "Item");

  // Since claiming takes no pieces away, the piece count would still pass on a second try; this
  // record alone stops a repeated payout.
  if (itemProxy.isClaimedCollectionRewardByItem(action.itemId)) throw GameError(CEC_Item::NoRewardClaimTimes);
  auto item = CollectionItems::Find(*config, action.itemId);
  if (!item) throw GameError(CEC_Item::WrongItemId, action.itemId);
  // Holding more than needed also passes: with a pieceAmount of 5, owning 4 is refused, while 5 or
  // 8 is accepted.
  if (itemProxy.getItemAmount(action.itemId) < item->pieceAmount) throw GameError(CEC_Item::LackPiece);
  auto handler = LnF::ReplayActionHandlers::ProcessMessageActionHandler::GetItemHandler(item->rewardType);
  if (!handler) throw GameError(CEC_Item::UnknownRewardItemType, item->rewardType);

  // The reward goes out before the claim is recorded, so an exception from Claim leaves this
  // method without marking the item as claimed.
  handler->Claim(*context.PlayerData(), item->rewardType, item->rewardAmount);
  itemProxy.claimCollectionRewardByItem(action.itemId);
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::ClaimCollectionRewardByItemHandle) {
  h.Attribute(
      Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::ClaimCollectionRewardByItem)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}

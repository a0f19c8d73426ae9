/*
 * Pays out a configured reward when the player's collection is large enough. The reward is found
 * by the action's achievementID, the size is summed from the item and album data, and the reward's
 * type selects the handler that grants it. The claim is recorded per achievementID in the item
 * data, which is what blocks a second payout.
 */
#include "game/replayactions/items/ClaimCollectionRewardByAmountHandle.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/CollectionConfig.h"
#include "game/data/PlayerAlbumProxy.h"
#include "game/data/PlayerItemProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"
#include "game/replayactions/items/ClaimCollectionRewardByAmount.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

void ClaimCollectionRewardByAmountHandle::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                                    Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<ClaimCollectionRewardByAmount>(baseAction);
  auto& itemProxy = HandlerSupport::Proxy<LnF::Game::Data::PlayerItemProxy>(context);
  auto& albumProxy = HandlerSupport::Proxy<LnF::Game::Data::PlayerAlbumProxy>(context);
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::CollectionConfig>(context, "Collection");

  if (itemProxy.isClaimedCollectionRewardByAmount(action.achievementID)) throw GameError(CEC_Item::NoRewardClaimTimes);
  std::shared_ptr<LnF::Game::Config::CollectionReward> reward;
  if (config->rewards) {
    // Null entries are skipped and the first match wins, so a later reward with the same id is
    // never reached. A configuration without a list leaves reward null and ends in
    // WrongAchievementId.
    for (const auto& r : *config->rewards) {
      if (r && r->achievementID == action.achievementID) {
        reward = r;
        break;
      }
    }
  }
  if (!reward) throw GameError(CEC_Item::WrongAchievementId, action.achievementID);
  // The sum is formed in 64 bits, so adding the two counts cannot overflow. With 7 items and 3
  // scenes, a reward asking for 10 is granted and one asking for 11 is refused.
  const int64_t collected = int64_t{itemProxy.getCollectedItemAmount()} + albumProxy.getUnlockedSecretSceneAmount();
  if (collected < reward->collectItemAmount) throw GameError(CEC_Item::LackCollectionAmount);
  // Looked up before anything is granted, so an unknown reward type is refused while the claim is
  // still open.
  auto handler = LnF::ReplayActionHandlers::ProcessMessageActionHandler::GetItemHandler(reward->unlockRewardType);
  if (!handler) throw GameError(CEC_Item::UnknownRewardItemType, reward->unlockRewardType);

  handler->Claim(*context.PlayerData(), reward->unlockRewardType, reward->unlockRewardAmt);
  itemProxy.claimCollectionRewardByAmount(action.achievementID);
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::ClaimCollectionRewardByAmountHandle) {
  h.Attribute(
      Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::ClaimCollectionRewardByAmount)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}

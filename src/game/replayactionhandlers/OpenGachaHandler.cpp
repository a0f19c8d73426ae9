/*
 * Carries out one gacha draw: it picks the counter to spend, loads the tables, draws a group and
 * then an item by weight, and grants the win. Handle checks the type, the counter, the tables and
 * the drawn item before it changes the player's data, and saves once at the end. A win goes one of
 * two ways: through the item handler registered for its id, as a message item would, or into the
 * collectibles of PlayerItemProxy.
 */
#include "game/replayactionhandlers/OpenGachaHandler.h"

#include <limits>
#include <string>
#include <vector>

#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "game/config/ItemConfig.h"
#include "game/data/PlayerItemProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"
#include "game/replayactions/items/CollectionItems.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActionHandlers {

using LnF::Actions::OpenGacha;
using LnF::ReplayActions::CollectionItems;
using LnF::ReplayActions::HandlerSupport;
using namespace LnF::Game::Exceptions;

namespace {

// Index of the entry whose weight span holds one draw below the total; -1
// when no entry has a positive weight.
template <class T>
int PickByWeight(Kestrix::BaseGame::IRandom& random, const std::vector<std::shared_ptr<T>>& entries) {
  // Summed in 64 bits so that a total beyond the 32-bit range reaches the check below instead of
  // wrapping.
  int64_t total = 0;
  for (const auto& e : entries)
    if (e && e->weight > 0) total += e->weight;
  // Returns before the generator is used, so a table without weights consumes no random number.
  if (total == 0) return -1;
  if (total > std::numeric_limits<int32_t>::max())
    throw Kestrix::BaseGame::BaseActionException(
        static_cast<int32_t>(Kestrix::BaseGame::GameActionExceptionCode::GameConfigMismatched),
        "The gacha weights add up beyond a 32-bit total");
  int64_t r = random.Next(static_cast<int32_t>(total));
  // Walks the spans by subtraction. With weights 10, 0 and 30 the total is 40; a draw of 15 is not
  // below 10, becomes 5, skips the zero entry and is below 30, giving index 2. The skip must match
  // the filter of the sum, or the spans would not add up to the total.
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (!e || e->weight <= 0) continue;
    if (r < e->weight) return static_cast<int>(i);
    r -= e->weight;
  }
  return -1;  // not reached: r < total
}

}  // namespace

std::shared_ptr<LnF::Game::Config::BonusItem> OpenGachaHandler::Draw(Kestrix::BaseGame::IRandom& random,
                                                                     const LnF::Game::Config::BonusConfig& bonus) {
  const int g = bonus.groups ? PickByWeight(random, *bonus.groups) : -1;
  if (g < 0) throw GameErrorWithMessage(CEC_Item::NoEnergyGroupInConfig, "No gacha group has a weight");
  // Not null: PickByWeight returns only indexes of entries that exist and have a positive weight.
  const auto& group = (*bonus.groups)[g];
  const int i = group->bonusItems ? PickByWeight(random, *group->bonusItems) : -1;
  if (i < 0)
    throw GameErrorWithMessage(CEC_Item::NoGachaItem,
                               "Gacha group " + std::to_string(group->groupId) + " has no item with a weight");
  return (*group->bonusItems)[i];
}

std::shared_ptr<LnF::ResponseDTOs::OpenGachaDTO> OpenGachaHandler::Handle(Kestrix::BaseGame::HandlerContext& context,
                                                                          const OpenGacha& action) {
  auto& itemProxy = HandlerSupport::Proxy<LnF::Game::Data::PlayerItemProxy>(context);
  auto& playerItem = *itemProxy.Writer();
  // Points into the player's record, so the later decrement changes the counter itself; stays null
  // for a type without a case.
  int32_t* draws = nullptr;
  switch (action.type) {
    case OpenGacha::GachaType::Refer:
      draws = &playerItem.referGachaTimes;
      break;
    case OpenGacha::GachaType::UseItem:
      draws = &playerItem.gachaTimes;
      break;
  }
  if (!draws)
    throw GameErrorWithMessage(CEC_Item::MistakeGachaType,
                               "Unknown gacha type " + Kestrix::BaseGame::EnumToString(action.type));
  if (*draws <= 0) throw GameErrorWithMessage(CEC_Item::NotEnoughGachaTimes, "No gacha draw left");

  auto bonus = HandlerSupport::RequireConfig<LnF::Game::Config::BonusConfig>(context, "Bonus");
  auto items = HandlerSupport::FindConfig<LnF::Game::Config::ItemConfig>(context, "Item");
  if (!context.Random)
    throw Kestrix::BaseGame::BaseActionException(
        static_cast<int32_t>(Kestrix::BaseGame::GameActionExceptionCode::ActionPreHandleError),
        "The handler context has no random generator");
  // The generator moves only from here on, so the refusals above use up no random number.
  auto won = Draw(*context.Random, *bonus);
  auto handler = ProcessMessageActionHandler::GetItemHandler(won->itemId);
  // A missing Item table matters only for a win without a handler.
  if (!handler && !(items && CollectionItems::Find(*items, won->itemId)))
    throw GameErrorWithMessage(CEC_Item::NoGachaItem,
                               "Gacha item " + std::to_string(won->itemId) + " is neither a reward nor a collectible");

  *draws -= 1;
  // Only Claim is called, so a win sends none of the claim waves.
  if (handler) {
    handler->Claim(*context.PlayerData(), won->itemId, won->itemAmount);
  } else {
    itemProxy.obtainItem(won->itemId, won->itemAmount);
    itemProxy.unlockItem(won->itemId);
  }
  HandlerSupport::Save(context);

  auto reply = std::make_shared<LnF::ResponseDTOs::OpenGachaDTO>();
  reply->ItemId = won->itemId;
  reply->Amount = won->itemAmount;
  return reply;
}

}  // namespace LnF::ReplayActionHandlers

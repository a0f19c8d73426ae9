/*
 * Answers the actions of a client's batch, one function per action class, found by type in the
 * table that Defaults fills. Each function works on the call's profile, a working copy, and
 * returns a reply record or null when there is nothing to say. A refusal is a thrown
 * BaseActionException whose code answers the item. The claim, redeem and rename answers run their
 * checks before they change the profile, so a refused request leaves nothing half done. Claims and
 * redemptions each append to a list of used ids in the profile, which is what stops a repeat.
 */
#include "server/ActionAnswers.h"

#include <algorithm>
#include <charconv>

#include "foundation/errors/BaseActionException.h"
#include "foundation/login/ChangeProfileName.h"
#include "foundation/login/ChangeProfileNameDTO.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/social/GetReferralCodeAction.h"
#include "foundation/login/HeartBeat.h"
#include "foundation/errors/IapExceptionCode.h"
#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapRedeemAction.h"
#include "foundation/iap/IapTessaroReceipt.h"
#include "foundation/shop/KestrixShopOffer.h"
#include "foundation/shop/KestrixShopOfferIapCost.h"
#include "foundation/shop/KestrixShopOfferInGameItem.h"
#include "foundation/shop/KestrixShopOfferReward.h"
#include "foundation/shop/KestrixShopRefreshAction.h"
#include "foundation/shop/KestrixShopRefreshResponse.h"
#include "foundation/login/LogoutRequest.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/messages/PlayerMessageListDto.h"
#include "foundation/messages/PlayerMessageTypes.h"
#include "foundation/messages/ProcessMessageAction.h"
#include "foundation/messages/PullMessagesAction.h"
#include "foundation/social/ReferralCodeDTO.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/tracking/Track.h"
#include "server/BindingAnswers.h"
#include "server/GameRules.h"
#include "server/LiveSession.h"
#include "server/PlayerService.h"
#include "server/ServerIds.h"
#include "server/ServerRecords.h"

namespace LnF::Server {

using namespace Kestrix::BaseGame;

namespace {

using Result = std::shared_ptr<SerializableDataBase>;

int32_t Code(GameActionExceptionCode c) { return static_cast<int32_t>(c); }
int32_t Code(IapExceptionCode c) { return static_cast<int32_t>(c); }

[[noreturn]] void Refuse(int32_t code, const std::string& message) { throw BaseActionException(code, message); }

// Compares nullable values, so a missing id equals only another missing id. The profile must
// already have its claimed list.
bool IsClaimed(const ServerProfileRecord& profile, const Nullable<std::string>& id) {
  const auto& claimed = *profile.claimedMessageIds;
  return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
}

// Compares the parsed enum values rather than the text. A missing or unreadable name on either
// side gives false, even when both sides are missing.
bool SameCategory(const Nullable<std::string>& a, const Nullable<std::string>& b) {
  PlayerMessageCategory x{}, y{};
  return a && b && EnumFromString(*a, x) && EnumFromString(*b, y) && x == y;
}

Result PullMessages(ActionCall& call, PullMessagesAction& action) {
  auto list = std::make_shared<PlayerMessageListDto>();
  list->Msgs.emplace();
  // Without start indexes the reply holds a present but empty list, not a missing one.
  if (!action.startList) return list;
  for (const auto& message : *call.profile.messages) {
    // Claimed and expired messages are left out of the reply but stay in the profile.
    if (!message || IsClaimed(call.profile, message->msgId) || message->IsExpired(call.now)) continue;
    // Only the categories asked for, above the index the client holds.
    PlayerMessageCategory category{};
    if (!message->msgCategory || !EnumFromString(*message->msgCategory, category)) continue;
    // A category the client did not list finds no start and sends nothing. With a start of 7,
    // message 7 is held back and message 8 goes out.
    const int64_t* start = action.startList->Find(EnumToString(category));
    if (start && message->msgIndex > *start) list->Msgs->push_back(message);
  }
  return list;
}

Result ClaimMessage(ActionCall& call, ProcessMessageAction& action) {
  // Must come before the handler, which then runs on the stored items now in the action.
  ActionAnswers::PrepareMessageClaim(call.profile, action, call.now);
  Result result = call.runHandler();
  // Recorded only after the handler returns: if it throws, the id is not marked and the message
  // can be claimed again.
  call.profile.claimedMessageIds->push_back(action.messageId);
  return result;
}

Result RefreshShop(ActionCall& call, KestrixShopRefreshAction& action) {
  auto reply = std::make_shared<KestrixShopRefreshResponse>();
  // With no shop loaded the reply goes back with its default revision and no shop data.
  if (!call.service.Shop()) return reply;
  reply->rev = call.service.ShopRev();
  // A client that holds this revision keeps its shop.
  if (action.rev != reply->rev) reply->shopData = call.service.Shop();
  return reply;
}

Result ReferralCode(ActionCall& call, GetReferralCodeAction&) {
  if (!call.profile.referralCode) {
    std::string code;
    // Draws again for as long as the store reports the code as taken.
    do code = ServerIds::NewReferralCode();
    while (call.service.Store().ReferralCodeInUse(code));
    // Kept in the profile, so later requests skip the draw and get the same code.
    call.profile.referralCode = code;
  }
  auto reply = std::make_shared<ReferralCodeDTO>();
  reply->ReferralCode = call.profile.referralCode;
  return reply;
}

// The store's receipt was validated by the receipt service before the client
// redeems; the server grants the items of the shop offer sold under the
// product id, once per transaction.
Result Redeem(ActionCall& call, IapRedeemAction& action) {
  // A missing receipt, a missing id and an empty id all become "", so one check below covers the
  // three.
  std::string transaction = action.TessaroReceipt ? action.TessaroReceipt->transactionId.value_or("") : "";
  std::string bundle = action.OneData ? action.OneData->sku.value_or("") : "";
  if (transaction.empty()) Refuse(Code(IapExceptionCode::TransactionIdInvalid), "The redeem carries no transaction id");
  if (bundle.empty()) Refuse(Code(IapExceptionCode::BundleIdEmpty), "The redeem names no product");
  const auto& redeemed = *call.profile.redeemedTransactions;
  if (std::find(redeemed.begin(), redeemed.end(), transaction) != redeemed.end())
    Refuse(Code(IapExceptionCode::TransactionIdDuplicate), "The transaction was redeemed before");

  std::shared_ptr<KestrixShopOffer> offer;
  // The first offer in the shop's order whose cost names this product wins; offers without a cost
  // are passed over.
  if (const auto& shop = call.service.Shop(); shop && shop->offers)
    for (const auto& [id, candidate] : *shop->offers)
      if (candidate && candidate->iapCost && candidate->iapCost->bundleId == bundle) {
        offer = candidate;
        break;
      }
  if (!offer) Refuse(Code(IapExceptionCode::RedeemOfferError), "No shop offer sells " + bundle);

  std::vector<PlayerMessageItemDTO> items;
  if (offer->reward && offer->reward->items)
    for (const auto& reward : *offer->reward->items) {
      // An empty reward slot is skipped, while a reward with a bad item id refuses the whole
      // redeem.
      if (!reward) continue;
      PlayerMessageItemDTO item;
      const std::string id = reward->itemId.value_or("");
      // The whole text must be a number that fits the field: "12" passes, but "12a" stops before
      // its end and is refused, as is "".
      auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), item.ItemId);
      if (ec != std::errc() || end != id.data() + id.size() || id.empty())
        Refuse(Code(IapExceptionCode::RedeemOfferError), "The offer's reward names no item id");
      item.Amount = reward->itemAmount;
      items.push_back(item);
    }
  OrderedMap<std::string, Nullable<std::string>> properties;
  properties.Set("transaction_id", transaction);
  properties.Set("bundle_id", bundle);
  // The items are not added to the profile directly here; they travel as the attachments of a new
  // message.
  auto message = call.service.AddMessage(call.profile, EnumToString(PlayerMessageCategory::IapRedeemMessage),
                                         PlayerMessageTypes::IapRedeem, items, properties);
  // Recorded last, so a redeem refused above can be sent again with the same transaction.
  call.profile.redeemedTransactions->push_back(transaction);
  return message;
}

Result ChangeName(ActionCall& call, ChangeProfileName& action) {
  std::string name = action.newName.value_or("");
  // Finds no visible character in an empty name or one made only of blanks, tabs and line breaks.
  if (name.find_first_not_of(" \t\r\n") == std::string::npos)
    Refuse(Code(GameActionExceptionCode::PlayerProfileNameIsEmpty), "The profile name is empty");
  // Stored as sent, without trimming: " Ann " keeps its outer blanks.
  call.profile.profileName = name;
  auto reply = std::make_shared<ChangeProfileNameDTO>();
  reply->LastChangeTimestamp = call.now;
  reply->IsAutoSet = false;
  return reply;
}

Result Logout(ActionCall& call, LogoutRequest&) {
  call.profile.session->closed = true;
  return nullptr;
}

Result Nothing(ActionCall&) { return nullptr; }

}  // namespace

// Changes the action only after every check has passed, and leaves the profile alone; marking the
// message as claimed is up to the caller.
void ActionAnswers::PrepareMessageClaim(const ServerProfileRecord& profile, ProcessMessageAction& action, int64_t now) {
  const std::string id = action.messageId.value_or("");
  if (id.empty()) Refuse(Code(GameActionExceptionCode::ProcessMessageRequireMessageId), "The claim names no message");
  std::shared_ptr<PlayerMessage> stored;
  // The loop does not stop at a match, so the last of several messages with one id is used.
  for (const auto& m : *profile.messages)
    if (m && m->msgId == id) stored = m;
  if (!stored) Refuse(Code(GameActionExceptionCode::ProcessMessageInvalidMessageId), "No message " + id);
  // Tested before expiry, so a message both claimed and expired is answered as already read.
  if (IsClaimed(profile, stored->msgId))
    Refuse(Code(GameActionExceptionCode::ProcessMessageAlreadyRead), "Message " + id + " was claimed already");
  if (stored->IsExpired(now))
    Refuse(Code(GameActionExceptionCode::ProcessMessageStatusInvalid), "Message " + id + " has expired");
  if (!SameCategory(action.messageCategory, stored->msgCategory) || action.messageType != stored->msgType)
    Refuse(Code(GameActionExceptionCode::InvalidMessageCategory), "The claim's category or type differs from message " + id);

  // Stands in for a missing item list on either side, so a claim without items matches a message
  // without any.
  const auto none = std::vector<std::shared_ptr<PlayerMessageItemDTO>>();
  const auto& sent = action.messageItems ? *action.messageItems : none;
  const auto& kept = stored->attachedItems ? *stored->attachedItems : none;
  if (sent.size() != kept.size())
    Refuse(Code(GameActionExceptionCode::ProcessMessageMismatchItemLength),
           "The claim carries " + std::to_string(sent.size()) + " items, message " + id + " has " +
               std::to_string(kept.size()));
  std::vector<std::shared_ptr<PlayerMessageItemDTO>> granted;
  for (size_t i = 0; i < kept.size(); ++i) {
    // Items are compared by position: the same items in another order are refused, and so is an
    // empty slot, even on both sides.
    bool same = sent[i] && kept[i] && sent[i]->ItemId == kept[i]->ItemId && sent[i]->Amount == kept[i]->Amount;
    if (!same)
      Refuse(Code(GameActionExceptionCode::ProcessMessageMismatchItem),
             "Item " + std::to_string(i) + " of the claim differs from message " + id);
    // A fresh copy, so a handler that changes the action's items does not touch the stored
    // message.
    granted.push_back(std::make_shared<PlayerMessageItemDTO>(*kept[i]));
  }
  action.messageCategory = stored->msgCategory;
  action.messageType = stored->msgType;
  action.messageItems = std::move(granted);
}

ActionAnswers ActionAnswers::Defaults() {
  ActionAnswers a;
  // Registered by type alone, since Nothing takes no typed action.
  a.Add(typeid(HeartBeat), Nothing);
  a.Add(typeid(Track), Nothing);
  a.Add<ChangeProfileName>(ChangeName);
  a.Add<PullMessagesAction>(PullMessages);
  a.Add<ProcessMessageAction>(ClaimMessage);
  a.Add<KestrixShopRefreshAction>(RefreshShop);
  a.Add<GetReferralCodeAction>(ReferralCode);
  a.Add<IapRedeemAction>(Redeem);
  a.Add<LogoutRequest>(Logout);
  // Added after the entries above. Add overwrites by type, so an entry for the same action made
  // here would replace the earlier one.
  GameRules::AddAnswers(a);
  BindingAnswers::AddTo(a);
  return a;
}

}  // namespace LnF::Server

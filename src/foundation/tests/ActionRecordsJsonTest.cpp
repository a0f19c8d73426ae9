/*
 * Pins down the JSON text and the descriptors of the live event, shop, purchase and social
 * actions. The first test hands a table of types, factories and expected texts to a round-trip
 * helper, the second covers actions that write their name alone, and the third looks up channel
 * and pre-handler in the action library. The expected texts are written out in full, so key
 * spelling, key order and written nulls all count. A new field in a record usually means a change
 * to the text constants here as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/actions/ActionLibrary.h"
#include "foundation/liveevent/ActiveLiveEventConfig.h"
#include "foundation/social/AddFriend.h"
#include "foundation/social/GetFriends.h"
#include "foundation/social/GetReferralCodeAction.h"
#include "foundation/social/GetTournamentReward.h"
#include "foundation/social/GetTournamentSettings.h"
#include "foundation/iap/IapGetNewSubscriptionTransactionAction.h"
#include "foundation/iap/IapRedeemAction.h"
#include "foundation/iap/IapRedeemAppleAction.h"
#include "foundation/iap/IapStartAction.h"
#include "foundation/iap/IapSubscribeAction.h"
#include "foundation/iap/IapSubscribeActionResult.h"
#include "foundation/iap/IapSubscriptionTransactionApplyUpdateAction.h"
#include "foundation/social/InviteFriendsFromSocial.h"
#include "foundation/social/JoinTournament.h"
#include "foundation/shop/KestrixShopRedeemAction.h"
#include "foundation/shop/KestrixShopRefreshAction.h"
#include "foundation/shop/KestrixShopRefreshPromotionPacks2Action.h"
#include "foundation/social/PullBroadcastMessages.h"
#include "foundation/liveevent/PullLiveEvent.h"
#include "foundation/liveevent/PullLiveEventById.h"
#include "foundation/social/QueryTournamentStatus.h"
#include "foundation/social/RefreshPlayerTagsAction.h"
#include "RecordJsonTestUtil.h"

using namespace Kestrix::BaseGame;

namespace {

// Needs nothing but TournamentId and EventId members, so it serves join, query and reward alike.
// Their expected texts differ in s_t alone.
template <class T>
std::shared_ptr<T> Tournament() {
  auto a = std::make_shared<T>();
  a->TournamentId = "t1";
  a->EventId = "e1";
  return a;
}

// Sets just the sku; the other fields keep their defaults, which kOneData spells out as null or 0.
std::shared_ptr<IapOneData> OneData() {
  auto d = std::make_shared<IapOneData>();
  d->sku = "gold";
  return d;
}

std::shared_ptr<IapStoreProduct> Product() {
  auto p = std::make_shared<IapStoreProduct>();
  // A float holds 2 exactly, so the text is a plain 2.0. A price such as 4.99 has no exact float
  // value and could print with rounding digits.
  p->price = 2.0f;
  return p;
}

// Must match what OneData() builds, key by key and in written order. The adjacent literals join
// into one string, and there is no s_t because the record is nested in a member of known type.
const std::string kOneData =
    R"({"item_type":null,"order_id":null,"package_name":null,"sku":"gold","purchase_time":0,"purchase_state":0,)"
    R"("developer_payload":null,"token":null,"original_json":null,"signature":null,"appstore_name":null,)"
    R"("receipt":null})";
// The text for Product(): everything null but the price. A field added to IapStoreProduct belongs
// here too, at the place where it is written.
const std::string kProduct =
    R"({"itemtype":null,"title":null,"tier":null,"currency_iso":null,"price":2.0,"description":null,"json":null,)"
    R"("formattedPrice":null})";
// Matches a receipt with nothing but its id set, as the redeem case builds it inline.
const std::string kReceipt =
    R"({"id":"r","purchase_data":null,"quantity":null,"transaction_id":null,"vantorel_transaction_id":null,)"
    R"("renewal_data":null})";

}  // namespace

TEST(ActionRecordsJsonTest, RoundTrips) {
  // Each row has a label, the type, a lambda that builds the object and the expected JSON. In
  // these texts s_t comes first, and protocol_version, where a class has it, comes last.
  protocol_test::RunRoundTrips({
      {"activate live events", typeid(ActiveLiveEventConfig),
       [] {
         auto a = std::make_shared<ActiveLiveEventConfig>();
         // Only the version is set, so protocol_version shows its default, which is the text
         // "default".
         a->liveEventVersion = 5;
         return a;
       },
       R"({"s_t":"ActiveLiveEventConfig","live_event_ver":5,"protocol_version":"default"})"},
      {"pull live events", typeid(PullLiveEvent),
       [] {
         auto a = std::make_shared<PullLiveEvent>();
         // The second value is an empty string on purpose: it must stay "" in the JSON and not
         // turn into null, since the value type can hold either.
         a->LiveEventConfigHashes = OrderedMap<std::string, Nullable<std::string>>{{"quest", "h1"}, {"sale", ""}};
         return a;
       },
       R"({"s_t":"PullLiveEvent","live_event_hashes":{"quest":"h1","sale":""}})"},
      {"pull live events by id", typeid(PullLiveEventById),
       [] {
         auto a = std::make_shared<PullLiveEventById>();
         // The ids are nullable, but those with a value are written as bare strings, without a
         // wrapper.
         a->Ids = std::vector<Nullable<std::string>>{"e1", "e2"};
         return a;
       },
       R"({"s_t":"PullLiveEventById","ids":["e1","e2"]})"},
      {"shop refresh", typeid(KestrixShopRefreshAction),
       [] {
         auto a = std::make_shared<KestrixShopRefreshAction>();
         // No protocol_version follows rev, because this action derives from BaseAction. The
         // redeem case below derives from ReplayAction and does have one.
         a->rev = 17;
         return a;
       },
       R"({"s_t":"KestrixShopRefreshAction","rev":17})"},
      {"shop redeem", typeid(KestrixShopRedeemAction),
       [] {
         auto a = std::make_shared<KestrixShopRedeemAction>();
         a->offerId = "o1";
         return a;
       },
       R"({"s_t":"KestrixShopRedeemAction","offer_id":"o1","protocol_version":"default"})"},
      {"iap start", typeid(IapStartAction),
       [] {
         auto a = std::make_shared<IapStartAction>();
         a->bundleId = "gold";
         a->offerId = "o1";
         return a;
       },
       R"({"s_t":"IapStartAction","bundld_id":"gold","offer_id":"o1"})"},
      {"iap redeem", typeid(IapRedeemAction),
       [] {
         auto a = std::make_shared<IapRedeemAction>();
         // The nested records come from the shared builders and the expected text is glued
         // together from the matching constants, so a changed field shows up in each case that
         // uses them.
         a->OneData = OneData();
         a->TessaroReceipt = std::make_shared<IapTessaroReceipt>();
         a->TessaroReceipt->id = "r";
         a->StoreProduct = Product();
         return a;
       },
       R"({"s_t":"IapRedeemAction","one_data":)" + kOneData + R"(,"tessaro_receipt":)" + kReceipt +
           R"(,"store_product":)" + kProduct + "}"},
      {"iap redeem apple", typeid(IapRedeemAppleAction),
       [] {
         // Like the redeem case but without a receipt: the JSON has no tessaro_receipt key at all,
         // rather than one set to null.
         auto a = std::make_shared<IapRedeemAppleAction>();
         a->OneData = OneData();
         a->StoreProduct = Product();
         return a;
       },
       R"({"s_t":"IapRedeemAppleAction","one_data":)" + kOneData + R"(,"store_product":)" + kProduct + "}"},
      {"iap subscribe", typeid(IapSubscribeAction),
       [] {
         auto a = std::make_shared<IapSubscribeAction>();
         // The three purchase members stay unset and are written as null, not left out. Price and
         // Generation are strings, so 4.99 and 2 stand in quotes and keep their digits as given.
         a->Store = "google";
         a->DeviceId = "d";
         a->Price = "4.99";
         a->Generation = "2";
         return a;
       },
       R"({"s_t":"IapSubscribeAction","one_data":null,"tessaro_receipt":null,"store_product":null,)"
       R"("request_store":"google","request_device_id":"d","request_price":"4.99","request_generation":"2"})"},
      {"subscription update applied", typeid(IapSubscriptionTransactionApplyUpdateAction),
       [] {
         auto a = std::make_shared<IapSubscriptionTransactionApplyUpdateAction>();
         // Revision is written under the short key rev, both here and in the nested update of the
         // next case.
         a->Revision = 7;
         return a;
       },
       R"({"s_t":"IapSubscriptionTransactionApplyUpdateAction","rev":7,"protocol_version":"default"})"},
      {"subscribe result", typeid(IapSubscribeActionResult),
       [] {
         // A result rather than an action, checked by the same helper. The nested update and
         // message are written without s_t, and their unset fields appear as null, 0 or false.
         auto r = std::make_shared<IapSubscribeActionResult>();
         r->TransactionUpdate = std::make_shared<IapSubscriptionTransactionUpdate>();
         r->TransactionUpdate->Revision = 2;
         r->Message = std::make_shared<PlayerMessage>();
         r->Message->msgId = "m1";
         return r;
       },
       R"({"s_t":"IapSubscribeActionResult","update":{"rev":2,"bundle_id":null,"transaction":null},)"
       R"("message":{"msg_index":0,"msg_id":"m1","msg_category":null,"msg_type":null,"msg_title":null,)"
       R"("recipient_id":null,"source_id":null,"timestamp":0,"expire_time":0,"is_read":false,)"
       R"("hold_after_read":false}})"},
      {"get friends", typeid(GetFriends), [] { return std::make_shared<GetFriends>(); },
       R"({"s_t":"GetFriends","protocol_version":"default"})"},
      {"add friend", typeid(AddFriend),
       [] {
         auto a = std::make_shared<AddFriend>();
         // Three different values, so two members swapped in the registration would show up in the
         // text.
         a->invitePlayerId = "p2";
         a->inviteCertification = "cert";
         a->socialPlatform = "facebook";
         return a;
       },
       R"({"s_t":"AddFriend","invite_player_id":"p2","invite_certification":"cert",)"
       R"("invite_socialPlatform":"facebook","protocol_version":"default"})"},
      {"invite friends", typeid(InviteFriendsFromSocial), [] { return std::make_shared<InviteFriendsFromSocial>(); },
       R"({"s_t":"InviteFriendsFromSocial","protocol_version":"default"})"},
      {"join tournament", typeid(JoinTournament), [] { return Tournament<JoinTournament>(); },
       R"({"s_t":"JoinTournament","tournament_id":"t1","event_id":"e1"})"},
      {"query tournament", typeid(QueryTournamentStatus), [] { return Tournament<QueryTournamentStatus>(); },
       R"({"s_t":"QueryTournamentStatus","tournament_id":"t1","event_id":"e1"})"},
      {"tournament reward", typeid(GetTournamentReward), [] { return Tournament<GetTournamentReward>(); },
       R"({"s_t":"GetTournamentReward","tournament_id":"t1","event_id":"e1"})"},
      {"pull broadcasts", typeid(PullBroadcastMessages),
       [] {
         auto a = std::make_shared<PullBroadcastMessages>();
         // Written as a bare integer under last_update_time, so a key formed from the member's
         // name would fail here.
         a->lastUpdateTimestamp = 1700000000;
         return a;
       },
       R"({"s_t":"PullBroadcastMessages","last_update_time":1700000000})"},
  });
}

TEST(ActionRecordsJsonTest, ActionsWithoutParametersWriteTheirNameOnly) {
  // Writing goes through the record library, so this test needs no action library.
  auto lib = SerializableDataLibrary::CreateInsance();
  struct Case {
    // The table holds base pointers, so the name in s_t has to come from the object's runtime
    // type.
    std::shared_ptr<SerializableDataBase> action;
    const char* json;
  };
  // None of these five writes protocol_version. GetFriends has no parameters either, but it writes
  // that inherited key and so sits in the round-trip table.
  for (const auto& c : std::vector<Case>{
           {std::make_shared<KestrixShopRefreshPromotionPacks2Action>(),
            R"({"s_t":"KestrixShopRefreshPromotionPacks2Action"})"},
           {std::make_shared<IapGetNewSubscriptionTransactionAction>(),
            R"({"s_t":"IapGetNewSubscriptionTransactionAction"})"},
           {std::make_shared<GetReferralCodeAction>(), R"({"s_t":"GetReferralCodeAction"})"},
           {std::make_shared<RefreshPlayerTagsAction>(), R"({"s_t":"RefreshPlayerTagsAction"})"},
           {std::make_shared<GetTournamentSettings>(), R"({"s_t":"GetTournamentSettings"})"},
       })
    EXPECT_EQ(protocol_test::WriteAuto(*lib, c.action), c.json);
}

TEST(ActionRecordsJsonTest, ChannelsAndPreHandlers) {
  // The result is dropped because the lookups below go through the action library.
  SerializableDataLibrary::CreateInsance();
  // A null filter is needed because the table mixes Player, Friend and PlayerAsyncReplay; a
  // filtered library would return null for some rows.
  auto actions = ActionLibrary::CreateInsance(std::nullopt, {});
  struct Case {
    const char* name;
    std::type_index type;
    ActionChannel channel;
    bool preHandler;
  };
  // Three rows are on PlayerAsyncReplay, but only the shop redeem keeps the pre-handler that this
  // channel turns on by default. ActiveLiveEventConfig and
  // IapSubscriptionTransactionApplyUpdateAction expect false, so their registrations must switch
  // it off. For the Player and Friend rows false is the default.
  const std::vector<Case> cases = {
      {"ActiveLiveEventConfig", typeid(ActiveLiveEventConfig), ActionChannel::PlayerAsyncReplay, false},
      {"PullLiveEvent", typeid(PullLiveEvent), ActionChannel::Player, false},
      {"PullLiveEventById", typeid(PullLiveEventById), ActionChannel::Player, false},
      {"KestrixShopRefreshAction", typeid(KestrixShopRefreshAction), ActionChannel::Player, false},
      {"KestrixShopRedeemAction", typeid(KestrixShopRedeemAction), ActionChannel::PlayerAsyncReplay, true},
      {"KestrixShopRefreshPromotionPacks2Action", typeid(KestrixShopRefreshPromotionPacks2Action),
       ActionChannel::Player, false},
      {"IapStartAction", typeid(IapStartAction), ActionChannel::Player, false},
      {"IapRedeemAction", typeid(IapRedeemAction), ActionChannel::Player, false},
      {"IapRedeemAppleAction", typeid(IapRedeemAppleAction), ActionChannel::Player, false},
      {"IapSubscribeAction", typeid(IapSubscribeAction), ActionChannel::Player, false},
      {"IapGetNewSubscriptionTransactionAction", typeid(IapGetNewSubscriptionTransactionAction),
       ActionChannel::Player, false},
      {"IapSubscriptionTransactionApplyUpdateAction", typeid(IapSubscriptionTransactionApplyUpdateAction),
       ActionChannel::PlayerAsyncReplay, false},
      {"GetReferralCodeAction", typeid(GetReferralCodeAction), ActionChannel::Player, false},
      {"GetFriends", typeid(GetFriends), ActionChannel::Friend, false},
      {"AddFriend", typeid(AddFriend), ActionChannel::Friend, false},
      {"InviteFriendsFromSocial", typeid(InviteFriendsFromSocial), ActionChannel::Friend, false},
      {"RefreshPlayerTagsAction", typeid(RefreshPlayerTagsAction), ActionChannel::Player, false},
      {"GetTournamentSettings", typeid(GetTournamentSettings), ActionChannel::Player, false},
      {"JoinTournament", typeid(JoinTournament), ActionChannel::Player, false},
      {"QueryTournamentStatus", typeid(QueryTournamentStatus), ActionChannel::Player, false},
      {"GetTournamentReward", typeid(GetTournamentReward), ActionChannel::Player, false},
      {"PullBroadcastMessages", typeid(PullBroadcastMessages), ActionChannel::Player, false},
  };
  for (const auto& c : cases) {
    auto attribute = actions->GetActionAttributeByType(c.type);
    // Ends the test at the first class that is not registered, since the checks below read through
    // the pointer; the printed name tells which row it was.
    ASSERT_NE(attribute, nullptr) << c.name;
    EXPECT_EQ(attribute->Channel, c.channel) << c.name;
    EXPECT_EQ(attribute->HasPreHandler, c.preHandler) << c.name;
  }
}

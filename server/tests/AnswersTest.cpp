// The server's answers beside the replay: player messages (pull and claim),
// shop refresh, referral code, purchase redemption, profile name and logout.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/login/ChangeProfileName.h"
#include "foundation/social/GetReferralCodeAction.h"
#include "foundation/login/HeartBeat.h"
#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapRedeemAction.h"
#include "foundation/iap/IapTessaroReceipt.h"
#include "foundation/shop/KestrixShopData.h"
#include "foundation/shop/KestrixShopOffer.h"
#include "foundation/shop/KestrixShopOfferIapCost.h"
#include "foundation/shop/KestrixShopOfferInGameItem.h"
#include "foundation/shop/KestrixShopOfferReward.h"
#include "foundation/shop/KestrixShopRefreshAction.h"
#include "foundation/shop/KestrixShopRefreshResponse.h"
#include "foundation/login/LogoutRequest.h"
#include "foundation/messages/PlayerMessageListDto.h"
#include "foundation/messages/ProcessMessageAction.h"
#include "foundation/liveevent/PullLiveEvent.h"
#include "foundation/messages/PullMessagesAction.h"
#include "foundation/social/ReferralCodeDTO.h"
#include "server/ActionAnswers.h"
#if LNF_SERVER_WITH_GAME
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerSave.h"
#endif
#include "server/ServerRecords.h"

using namespace Kestrix::BaseGame;
using namespace server_test;

namespace {

// Builds a pull that names, for each category, the highest message index the client already holds.
// Indexes start at 0, so -1 asks for everything in that category.
std::shared_ptr<PullMessagesAction> Pull(std::initializer_list<std::pair<const char*, int64_t>> starts) {
  auto pull = std::make_shared<PullMessagesAction>();
  pull->startList.emplace();
  for (const auto& [category, start] : starts) pull->startList->Set(category, start);
  return pull;
}

// Reads the ids from the first response of the reply, in the order the server listed them. A
// result that is not a message list also gives an empty vector, so an expected empty list does not
// tell the two apart.
std::vector<std::string> PulledIds(const RunActionResponseDTO& reply) {
  std::vector<std::string> ids;
  auto list = std::dynamic_pointer_cast<PlayerMessageListDto>(reply.Data->Responses->at(0)->Result);
  if (list && list->Msgs)
    for (const auto& m : *list->Msgs) ids.push_back(m->msgId.value_or(""));
  return ids;
}

// Builds the claim a client would send for a message it pulled. Each item is copied into a new
// object, so a test can alter the claim's items without touching the message itself. The message
// must have its attached items set, since they are dereferenced unchecked.
std::shared_ptr<ProcessMessageAction> ClaimOf(const PlayerMessage& message) {
  auto claim = std::make_shared<ProcessMessageAction>();
  claim->messageCategory = message.msgCategory;
  claim->messageType = message.msgType;
  claim->messageId = message.msgId;
  claim->messageItems.emplace();
  for (const auto& item : *message.attachedItems) claim->messageItems->push_back(std::make_shared<PlayerMessageItemDTO>(*item));
  return claim;
}

PlayerMessageItemDTO ItemOf(int32_t id, int32_t amount) {
  PlayerMessageItemDTO item;
  item.ItemId = id;
  item.Amount = amount;
  return item;
}

// Builds a shop with a single offer that gives 100 of item 0. The offer is found by its offer id
// in a shop refresh, but a redemption names the bundle id of its cost, so the tests below depend
// on both strings.
std::shared_ptr<KestrixShopData> OneOfferShop() {
  auto shop = std::make_shared<KestrixShopData>();
  auto offer = std::make_shared<KestrixShopOffer>();
  offer->offerId = "energy_100";
  offer->iapCost = std::make_shared<KestrixShopOfferIapCost>();
  offer->iapCost->bundleId = "com.lanternfall.energy100";
  auto reward = std::make_shared<KestrixShopOfferInGameItem>();
  reward->itemId = "0";
  reward->itemAmount = 100;
  offer->reward->items->push_back(reward);
  shop->offers->Set("energy_100", offer);
  return shop;
}

// Fills in just the product and the transaction id, the two values the redemption cases vary.
std::shared_ptr<IapRedeemAction> RedeemOf(const std::string& sku, const std::string& transaction) {
  auto redeem = std::make_shared<IapRedeemAction>();
  redeem->OneData = std::make_shared<IapOneData>();
  redeem->OneData->sku = sku;
  redeem->TessaroReceipt = std::make_shared<IapTessaroReceipt>();
  redeem->TessaroReceipt->transactionId = transaction;
  return redeem;
}

}  // namespace

// Follows two messages from the server's queue through announcement, pull and claim. The steps
// build on each other: the pulls must come before the claim, because a claimed message is no
// longer listed. Pulls go out on the "Player" channel with large sequence ids, while the claims
// leave the channel to the helper's default and count from 1.
TEST(ServerAnswersTest, MessagesArePulledByCategoryAndClaimedOnce) {
#if LNF_SERVER_WITH_GAME
  // Claims run the game's message handlers over the game's player data.
  ServerFixture f(std::filesystem::path(LNF_SOURCE_DIR) / "content" / "GameConfig" / "config_all.json",
                  std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
#else
  ServerFixture f;
#endif
  auto client = f.Client();
  Login login = client.LoginAs("mail-device");
  ASSERT_NE(login.login, nullptr);
  const std::string sid = *login.login->SessionId;
  auto& service = f.server->Service();
  // Queued directly at the service rather than through a request; the returned messages supply the
  // ids that the later checks compare with.
  auto mail = service.SendPlayerMessage(*login.login->ProfileId, PlayerMessageCategory::AttachableMessage, "RedeemMail",
                                        {ItemOf(2, 50), ItemOf(0, 20)});
  auto referral = service.SendPlayerMessage(*login.login->ProfileId, PlayerMessageCategory::ReferralCode,
                                            "ReferralCodeCounting", {ItemOf(100, 1)});
  EXPECT_EQ(mail->msgIndex, 0);
  EXPECT_EQ(mail->msgCategory, "AttachableMessage");

  // The next answer tells the client to pull.
  auto beat = client.Send(sid, {{std::make_shared<HeartBeat>(), f.now, 200000000001}}, "Player");
  ASSERT_NE(beat, nullptr);
  EXPECT_EQ(WireClient::Codes(*beat), (std::vector<int32_t>{0}));
  // The heartbeat has nothing to do with messages itself; the flag rides on its answer because
  // messages are waiting.
  EXPECT_EQ(beat->Data->Responses->at(0)->NotificationFlags, 1);

  struct Case {
    const char* name;
    std::shared_ptr<PullMessagesAction> pull;
    std::vector<std::string> ids;
  };
  // The third case starts at 0, the index the mail has, and the mail is left out: the start is
  // exclusive. Asking for a category without messages, or one the server does not know, adds
  // nothing and is no error.
  const std::vector<Case> cases = {
      {"first pull", Pull({{"AttachableMessage", -1}, {"ReferralCode", -1}}), {*mail->msgId, *referral->msgId}},
      {"only the categories asked for", Pull({{"ReferralCode", -1}, {"NotificationMessage", -1}}), {*referral->msgId}},
      {"only above the index held", Pull({{"AttachableMessage", 0}, {"ReferralCode", -1}}), {*referral->msgId}},
      {"unknown category names are skipped", Pull({{"Mail", -1}}), {}},
  };
  // All the cases use the same sequence id and each is still expected to get its full answer, as
  // pulling does not use messages up.
  for (const Case& c : cases) {
    auto reply = client.Send(sid, {{c.pull, f.now, 200000000002}}, "Player");
    ASSERT_NE(reply, nullptr) << c.name;
    EXPECT_EQ(PulledIds(*reply), c.ids) << c.name;
  }

  // A claim of the stored message is applied once; the claimed one is pulled no more.
  auto claimed = client.Send(sid, {{ClaimOf(*mail), f.now, 1}});
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(WireClient::Codes(*claimed), (std::vector<int32_t>{0}));
#if LNF_SERVER_WITH_GAME
  // Fetches the profile from the service when called, so it must run after the claim to see the
  // granted items.
  auto save = [&] {
    auto profile = f.server->Service().Profile(*login.login->ProfileId);
    return std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*profile->gameData->gameDataList->Find("PlayerSave"));
  };
  auto granted = save();
  // The player data from the login reply predates the claim and serves as the baseline.
  auto* before = login.login->PlayerProfileDTO->gameDataList->Find("PlayerSave");
  auto was = std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*before);
  // Item 2 is basic energy, item 0 bonus energy.
  EXPECT_EQ(granted->currentEnergy, was->currentEnergy + 50);
  EXPECT_EQ(granted->currentBonusEnergy, was->currentBonusEnergy + 20);
#endif
  // Asks from -1 again, so the mail's index would qualify; it is missing because it was claimed,
  // not because of the start given.
  auto after = client.Send(sid, {{Pull({{"AttachableMessage", -1}, {"ReferralCode", -1}}), f.now, 200000000003}}, "Player");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(PulledIds(*after), (std::vector<std::string>{*referral->msgId}));
  // Uses the next sequence id, 2, so this is a new action and not a resend of the first claim. The
  // refusal therefore comes from the message having been claimed.
  auto twice = client.Send(sid, {{ClaimOf(*mail), f.now, 2}});
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(WireClient::Codes(*twice), (std::vector<int32_t>{0x10013}));
}

// Calls the claim check directly on a profile built by hand, without a server or a login. A
// refusal shows as a thrown code; on success the claim itself has been rewritten from the stored
// message, which is what the last checks look at.
TEST(ServerAnswersTest, AClaimGrantsTheStoredCopyOfTheMessage) {
  LnF::Server::ServerProfileRecord profile;
  auto stored = std::make_shared<PlayerMessage>();
  stored->msgId = "m-1";
  stored->msgCategory = "AttachableMessage";
  stored->msgType = "RedeemMail";
  stored->attachedItems = std::vector{std::make_shared<PlayerMessageItemDTO>(ItemOf(2, 50)),
                                      std::make_shared<PlayerMessageItemDTO>(ItemOf(0, 20))};
  // The two further messages differ from the first in id, and this one in expiry too, so a claim
  // that changes nothing but its id can reach them with matching category, type and items.
  auto expiring = std::make_shared<PlayerMessage>(*stored);
  expiring->msgId = "m-2";
  // The expiry second itself is already too late: the case that claims this message at 1000
  // expects a refusal. The other cases run at 999.
  expiring->expireTime = 1000;
  auto taken = std::make_shared<PlayerMessage>(*stored);
  taken->msgId = "m-3";
  profile.messages = std::vector{stored, expiring, taken};
  // The message stays in the list as well, so its refusal has to come from the claimed ids and not
  // from the message being unknown, which has a different code.
  profile.claimedMessageIds->push_back(std::string("m-3"));

  struct Case {
    const char* name;
    std::function<void(ProcessMessageAction&)> change;
    int64_t now;
    int32_t code;
  };
  // Each refusal case spoils one thing in an otherwise matching claim, so the code shows which
  // check caught it. Leaving out an item changes the count and gives 0x1000A; with the count
  // intact, a different amount (50 made 5000) or a different item (0 made 1) gives 0x1000B. The
  // category may also be sent as its number.
  const std::vector<Case> cases = {
      {"the stored message as sent", [](ProcessMessageAction&) {}, 999, 0},
      {"category as its number", [](ProcessMessageAction& a) { a.messageCategory = "0"; }, 999, 0},
      {"no message id", [](ProcessMessageAction& a) { a.messageId = std::nullopt; }, 999, 0x10007},
      {"unknown message", [](ProcessMessageAction& a) { a.messageId = "m-9"; }, 999, 0x1000F},
      {"claimed before", [](ProcessMessageAction& a) { a.messageId = "m-3"; }, 999, 0x10013},
      {"expired", [](ProcessMessageAction& a) { a.messageId = "m-2"; }, 1000, 0x10014},
      {"another category", [](ProcessMessageAction& a) { a.messageCategory = "IapRedeemMessage"; }, 999, 0x10011},
      {"another type", [](ProcessMessageAction& a) { a.messageType = "IapRedeem"; }, 999, 0x10011},
      {"an item left out", [](ProcessMessageAction& a) { a.messageItems->pop_back(); }, 999, 0x1000A},
      {"a bigger amount", [](ProcessMessageAction& a) { a.messageItems->at(0)->Amount = 5000; }, 999, 0x1000B},
      {"another item", [](ProcessMessageAction& a) { a.messageItems->at(1)->ItemId = 1; }, 999, 0x1000B},
  };
  for (const Case& c : cases) {
    // Made anew for every case, because both the case's change and the call under test modify it.
    auto claim = ClaimOf(*stored);
    c.change(*claim);
    // Stays 0 when nothing is thrown, which is how the table writes an accepted claim.
    int32_t code = 0;
    try {
      LnF::Server::ActionAnswers::PrepareMessageClaim(profile, *claim, c.now);
    } catch (const BaseActionException& e) {
      code = e.Code();
    }
    EXPECT_EQ(code, c.code) << c.name;
    if (code == 0) {
      // The handler sees the server's copies, not the client's objects.
      ASSERT_EQ(claim->messageItems->size(), 2u) << c.name;
      // The claim must not hold the profile's own item objects either, otherwise a handler that
      // changes an item would change the stored message.
      EXPECT_NE(claim->messageItems->at(0), stored->attachedItems->at(0)) << c.name;
      EXPECT_EQ(claim->messageItems->at(0)->Amount, 50) << c.name;
      // For the case that sent the number "0", this shows that the claim leaves with the
      // category's name in its place.
      EXPECT_EQ(claim->messageCategory, "AttachableMessage") << c.name;
    }
  }
}

// Runs several actions through one session, and their order matters: the shop has to be set before
// anything can be redeemed, and the first redemption has to succeed before its transaction can be
// refused as a repeat.
TEST(ServerAnswersTest, ShopReferralCodeRedeemAndProfileName) {
  ServerFixture f;
  auto client = f.Client();
  Login login = client.LoginAs("shop-device");
  ASSERT_NE(login.login, nullptr);
  const std::string sid = *login.login->SessionId;
  // Raised before each use, so the first action carries 200000000001 and no id is used twice.
  int64_t seq = 200000000000;
  // Sends one action and returns its response. A missing reply is recorded as a failure and
  // replaced by an empty response, so the callers still have an object to read; an ASSERT cannot
  // be used here because the lambda returns a value.
  auto send = [&](std::shared_ptr<BaseAction> action) {
    auto reply = client.Send(sid, {{std::move(action), f.now, ++seq}}, "Player");
    EXPECT_NE(reply, nullptr);
    return reply ? reply->Data->Responses->at(0) : std::make_shared<ActionResponse>();
  };
  // The argument is the revision the client claims to hold. The result is null when the answer is
  // not a shop response, so the callers check it first.
  auto shopRefresh = [&](int64_t rev) {
    auto refresh = std::make_shared<KestrixShopRefreshAction>();
    refresh->rev = rev;
    return std::dynamic_pointer_cast<KestrixShopRefreshResponse>(send(refresh)->Result);
  };

  // Shop: none yet, then the revision and data, and nothing more for a client holding them.
  auto none = shopRefresh(0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->rev, 0);
  EXPECT_EQ(none->shopData, nullptr);
  // Replaces the shop while the server is running. Revision 3 differs from the client's 0, so the
  // next refresh brings the data; once the client reports 3, it gets the revision alone.
  f.server->Service().SetShop(3, OneOfferShop());
  auto full = shopRefresh(0);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->rev, 3);
  ASSERT_NE(full->shopData, nullptr);
  EXPECT_NE(full->shopData->GetOffer(std::string("energy_100")), nullptr);
  auto held = shopRefresh(3);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->rev, 3);
  EXPECT_EQ(held->shopData, nullptr);

  // Referral code: made once, kept.
  auto code = std::dynamic_pointer_cast<ReferralCodeDTO>(send(std::make_shared<GetReferralCodeAction>())->Result);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->ReferralCode.value_or("").size(), 8u);
  auto again = std::dynamic_pointer_cast<ReferralCodeDTO>(send(std::make_shared<GetReferralCodeAction>())->Result);
  ASSERT_NE(again, nullptr);
  // A second request must return the same code, not a freshly made one.
  EXPECT_EQ(again->ReferralCode, code->ReferralCode);

  // Redeem: the offer's reward as an "IapRedeem" message, once per transaction.
  auto redeemed = send(RedeemOf("com.lanternfall.energy100", "GPA.1"));
  EXPECT_EQ(redeemed->ErrorCode, 0);
  auto message = std::dynamic_pointer_cast<PlayerMessage>(redeemed->Result);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->msgCategory, "IapRedeemMessage");
  EXPECT_EQ(message->msgType, "IapRedeem");
  ASSERT_EQ(message->attachedItems->size(), 1u);
  // The offer holds its item id as the text "0"; the message carries it as a number, with the
  // offer's amount of 100.
  EXPECT_EQ(message->attachedItems->at(0)->ItemId, 0);
  EXPECT_EQ(message->attachedItems->at(0)->Amount, 100);
  struct Case {
    const char* name;
    std::shared_ptr<BaseAction> action;
    int32_t code;
  };
  // Apart from the repeated "GPA.1", the redemptions avoid a transaction that was already used, so
  // each reaches the check it is meant for. All are sent in the same session, and the rename below
  // still succeeds, so these refusals do not end it.
  const std::vector<Case> refusals = {
      {"same transaction again", RedeemOf("com.lanternfall.energy100", "GPA.1"), 0x11004},
      {"no transaction", RedeemOf("com.lanternfall.energy100", ""), 0x11003},
      {"no product", RedeemOf("", "GPA.2"), 0x11005},
      {"product not sold", RedeemOf("com.lanternfall.gems", "GPA.3"), 0x1100D},
      {"a name of blanks", [] { auto a = std::make_shared<ChangeProfileName>(); a->newName = " "; return a; }(), 0x1000C},
      {"an action the server has no answer for", std::make_shared<PullLiveEvent>(), 0x1002},
  };
  for (const Case& c : refusals) EXPECT_EQ(send(c.action)->ErrorCode, c.code) << c.name;
  // Just the message of the successful redemption is there: no refused one added another.
  EXPECT_EQ(f.server->Service().Profile(*login.login->ProfileId)->messages->size(), 1u);

  auto rename = std::make_shared<ChangeProfileName>();
  rename->newName = "Ada";
  EXPECT_EQ(send(rename)->ErrorCode, 0);
  // The same device name leads back to the same profile, so the new login shows whether the rename
  // was kept.
  Login next = client.LoginAs("shop-device");
  ASSERT_NE(next.login, nullptr);
  EXPECT_EQ(next.login->ProfileName, "Ada");
  // The unclaimed redeem message is announced at login.
  EXPECT_EQ(next.reply->Data->Responses->at(0)->NotificationFlags, 1);
}

// Checks that logging out closes the session for later requests, while the batch containing the
// logout is still answered in full.
TEST(ServerAnswersTest, LogoutEndsTheSession) {
  ServerFixture f;
  auto client = f.Client();
  Login login = client.LoginAs("logout-device");
  ASSERT_NE(login.login, nullptr);
  const std::string sid = *login.login->SessionId;
  // The earning action comes before the logout in the batch, so it is applied while the session is
  // still open.
  auto reply = client.Send(sid, {{Earn(1), f.now, 1}, {std::make_shared<LogoutRequest>(), f.now, 2}});
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0, 0}));
  // Repeats the action that just succeeded, with the next id in sequence, so the logout is what
  // makes the difference.
  auto later = client.Send(sid, {{Earn(1), f.now, 3}});
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(WireClient::Codes(*later), (std::vector<int32_t>{0x6009}));
}

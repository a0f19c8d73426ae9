/*
 * Drives the purchase client and the shop client against scripted replies. The first part covers
 * subscription transactions, which are pulled into a pending set, applied strictly by revision, at
 * most one per tick, and then confirmed to the server, and the redeeming of a purchase, whose
 * reply is handed to the message client. The second part covers the shop, which is fetched on
 * connect and then by timer, and the promotion packs, which must be switched on first. Both
 * fixtures answer from a list of replies used up from the front, so the order of that list is part
 * of each test.
 */
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "clientsdk/clients/IapActionClientExtension.h"
#include "clientsdk/clients/KestrixShopActionClientExtension.h"
#include "clientsdk/clients/PlayerMessageActionClientExtension.h"
#include "foundation/iap/IapSubscriptionDataProxy.h"
#include "foundation/iap/PlayerDataIapSubscriptionDataExtension.h"
#include "foundation/actions/PlayerNotificationFlags.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::ClientSDK;
using ClientTest::ClientFixture;
using ClientTest::Failure;
using ClientTest::MessageJson;
using ClientTest::Result;

namespace {

// Builds one transaction update as JSON. Only the revision and the transaction id vary; the bundle
// is the same throughout, so the latest transaction of "vip.monthly" tells which update was
// applied last.
std::string Update(int64_t revision, const std::string& transactionId) {
  return R"({"rev":)" + std::to_string(revision) + R"(,"bundle_id":"vip.monthly","transaction":{"status":"Active",)"
         R"("auto_newing":true,"store":"GooglePlay","transaction_id":")" + transactionId + R"(","expires_time":1800000000}})";
}

// Joins the updates with commas into one response. With no updates the list is empty but the
// record is still complete, which makes it a successful reply without news.
std::string Transactions(const std::vector<std::string>& updates) {
  std::string text = R"({"s_t":"IapGetNewSubscriptionTransactionResponse","transactions":[)";
  for (size_t i = 0; i < updates.size(); ++i) text += (i ? "," : "") + updates[i];
  return text + "]}";
}

// Attaches the purchase client and the message client together, because a redeemed message ends up
// pending in the latter. The revision given here is the one in the player's data, from which the
// client starts at connect.
struct PurchaseFixture : ClientFixture {
  explicit PurchaseFixture(int64_t revision = 4) : ClientFixture(revision) {
    PlayerMessageActionClientExtension::AddPlayerMessageClient(*service);
    IapActionClientExtension::AddIapClient(*service);
    iap = IapActionClientExtension::GetIapClient(*service);
    messageClient = PlayerMessageActionClientExtension::GetPlayerMessageClient(*service);
    answers["IapGetNewSubscriptionTransactionAction"] = [this](const auto&) {
      std::string reply = replies.empty() ? Transactions({}) : replies.front();
      if (!replies.empty()) replies.erase(replies.begin());
      return Result(reply);
    };
  }
  // Revisions confirmed to the server, in order.
  std::vector<int64_t> Confirmed() const {
    std::vector<int64_t> out;
    for (const auto& one : SentOf("IapSubscriptionTransactionApplyUpdateAction"))
      out.push_back(one.action.Find("rev")->AsInt64());
    return out;
  }
  size_t StateUpdates() const {
    size_t n = 0;
    for (const auto& name : MessageNames()) n += name == "SubscriptionStateUpdated";
    return n;
  }
  // Looks the data up anew on each call, through the current game world and its player, so it can
  // be used only once a player is loaded.
  std::shared_ptr<IapSubscriptionDataProxy> Subscriptions() const {
    return PlayerDataIapSubscriptionDataExtension::GetIapSubscription(*service->DataContext().GameWorld->Player());
  }
  std::vector<std::string> replies;
  std::shared_ptr<IapActionClient> iap;
  std::shared_ptr<PlayerMessageActionClient> messageClient;
};

}  // namespace

TEST(IapActionClientTest, SubscriptionUpdatesApplyInRevisionOrderOnePerTick) {
  PurchaseFixture f(4);
  // Revision 6 comes first in the reply on purpose: the client holds 4 and must still apply 5
  // before it.
  f.replies = {Transactions({Update(6, "t6"), Update(5, "t5")})};
  // With automatic answers off, the reply arrives in a tick the test chooses, so the effect of
  // every single tick can be checked.
  f.autoAnswer = false;
  f.Login();
  f.Tick();
  EXPECT_EQ(f.iap->PendingRevision(), 4) << "from the player data at connect";

  f.service->PullSubscriptionTransactions();  // as on notification flag 0x40
  f.Tick();                                   // sent
  f.AnswerOpenBatches();
  f.Tick();  // delivered, then the clients' update applies 5
  EXPECT_EQ(f.iap->PendingRevision(), 5);
  EXPECT_EQ(f.StateUpdates(), 1u);
  ASSERT_NE(f.Subscriptions()->GetLatestTransaction(std::string("vip.monthly")), nullptr);
  EXPECT_EQ(f.Subscriptions()->GetLatestTransaction(std::string("vip.monthly"))->TransactionId, "t5");
  f.Tick();
  EXPECT_EQ(f.iap->PendingRevision(), 6);
  EXPECT_EQ(f.StateUpdates(), 2u);
  EXPECT_EQ(f.Subscriptions()->GetLatestTransaction(std::string("vip.monthly"))->TransactionId, "t6");
  f.autoAnswer = true;
  f.Run(3);
  EXPECT_EQ(f.Confirmed(), (std::vector<int64_t>{5, 6}));
  for (const auto& one : f.SentOf("IapSubscriptionTransactionApplyUpdateAction")) EXPECT_EQ(one.channel, "OrderPlayer");
}

TEST(IapActionClientTest, OnlyTheNextRevisionIsEverApplied) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;  // each answers one pull of new transactions
    std::vector<int64_t> confirmed;
    size_t leftPending;
  };
  // Every case starts from revision 4. In the first, 6 has to wait until the second pull brings 5,
  // and then both are applied. In the second, "t6b" repeats a pending revision and is not kept. In
  // the third, 3 and 4 are not the next revision, so both stay pending and nothing is confirmed.
  const std::vector<Case> cases = {
      {"a gap waits for the missing one", {Transactions({Update(6, "t6")}), Transactions({Update(5, "t5")})}, {5, 6}, 0},
      {"a revision already pending is ignored",
       {Transactions({Update(6, "t6"), Update(6, "t6b")}), Transactions({Update(5, "t5")})}, {5, 6}, 0},
      {"at or below the applied one stays unapplied", {Transactions({Update(3, "t3"), Update(4, "t4")})}, {}, 2},
      {"a failed pull adds nothing", {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PurchaseFixture f(4);
    f.replies = c.replies;
    // A case without replies stands for the failing pull; its handler replaces the one set by the
    // fixture.
    if (c.replies.empty())
      f.answers["IapGetNewSubscriptionTransactionAction"] = [](const auto&) { return Failure(0x6004, "down"); };
    f.Login();
    f.Tick();
    // At least one round runs, because the failing case has no replies to count but still needs
    // its pull.
    for (size_t i = 0; i < std::max<size_t>(1, c.replies.size()); ++i) {
      f.service->ActionWorker().ProcessNotification(static_cast<int64_t>(PlayerNotificationFlags::NewIapSubscription));
      f.Run(1);
    }
    f.Run(3);
    EXPECT_EQ(f.Confirmed(), c.confirmed);
    EXPECT_EQ(f.StateUpdates(), c.confirmed.size());
    EXPECT_EQ(f.iap->PendingTransactionCount(), c.leftPending);
  }
}

TEST(IapActionClientTest, ConnectStartsFromTheStoredRevisionAndDropsWhatWasPending) {
  PurchaseFixture f(4);
  f.replies = {Transactions({Update(6, "t6")})};
  f.Login();
  f.Tick();
  f.service->PullSubscriptionTransactions();
  f.Run(1);
  // With 4 applied, 6 is not next, so it stays pending and gives the reset something to drop.
  EXPECT_EQ(f.iap->PendingTransactionCount(), 1u);
  f.service->Reset();
  EXPECT_EQ(f.iap->PendingRevision(), 0);
  EXPECT_EQ(f.iap->PendingTransactionCount(), 0u);
  f.Login();
  f.Tick();
  // Back to 4 and not 6, because the dropped transaction was never applied to the player's data.
  EXPECT_EQ(f.iap->PendingRevision(), 4);
}

TEST(IapActionClientTest, RedeemMakesItsMessagePendingBeforeTheCallerSeesIt) {
  struct Case {
    const char* name;
    SdkTest::Item answer;
    bool pending;
    const char* logLine;  // empty: none expected
  };
  // The substr(1) cuts the opening brace off the message text, so that the class name in "s_t" can
  // be put in front as the first member of the same object.
  const std::vector<Case> cases = {
      {"a message", Result(R"({"s_t":"PlayerMessage",)" + MessageJson("iap-1", "IapRedeemMessage", "IapRedeem", 0, {{0, 40}}).substr(1)),
       true, ""},
      {"another record", Result(R"({"s_t":"ReferralCodeDTO","referral_code":"X"})"), false,
       "E Redeem return result is not valid!"},
      {"a refusal", Failure(0x70003, "duplicate transaction"), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PurchaseFixture f;
    f.answers["IapRedeemAction"] = [&](const auto&) { return c.answer; };
    f.Login();
    f.Tick();
    int called = 0;
    bool pendingInCallback = false;
    auto receipt = std::make_shared<IapTessaroReceipt>();
    receipt->transactionId = "GPA.1";
    auto renew = std::make_shared<IapTessaroRenewStatus>();
    f.iap->Redeem(std::make_shared<IapStoreProduct>(), std::make_shared<IapOneData>(), receipt, renew,
                  [&](const NetActionCallbackContext&) {
                    ++called;
                    // Read inside the callback, since a check after the run could not tell whether
                    // the message became pending before or after the caller was told.
                    pendingInCallback = f.messageClient->IsPending("iap-1");
                  });
    // Holds straight after the call, before any tick: Redeem attaches the renewal status to the
    // receipt itself.
    EXPECT_EQ(receipt->renewalData, renew);
    f.Run(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(pendingInCallback, c.pending);
    // A redeemed message becomes pending without being announced, unlike one that arrives by a
    // pull.
    for (const auto& name : f.MessageNames()) EXPECT_NE(name, "SyncPlayerMessage");
    // Tests the first character, so an empty string skips the log check.
    if (*c.logLine) {
      EXPECT_TRUE(f.log.log->Has(c.logLine));
    }
  }
}

namespace {

// Builds a refresh reply. Without data the "shop" member is left out entirely, so Shop(3, false)
// has a revision but no shop to take over.
std::string Shop(int64_t rev, bool withData = true) {
  return R"({"s_t":"KestrixShopRefreshResponse","rev":)" + std::to_string(rev) +
         (withData ? R"(,"shop":{"categories":{},"offers":{},"promotion_events":[]}})" : "}");
}

// Attaches the shop client and answers its refreshes. When the script runs out, the reply has
// revision 0 and no shop, which leaves the shop already held in place.
struct ShopFixture : ClientFixture {
  ShopFixture() {
    KestrixShopActionClientExtension::AddKestrixShopClient(*service);
    shop = KestrixShopActionClientExtension::GetKestrixShopActionClient(*service);
    answers["KestrixShopRefreshAction"] = [this](const auto&) {
      std::string reply = replies.empty() ? Shop(0, false) : replies.front();
      if (!replies.empty()) replies.erase(replies.begin());
      return Result(reply);
    };
  }
  std::vector<int64_t> RequestedRevisions() const {
    std::vector<int64_t> out;
    for (const auto& one : SentOf("KestrixShopRefreshAction")) out.push_back(one.action.Find("rev")->AsInt64());
    return out;
  }
  size_t ShopConfigs() const {
    size_t n = 0;
    for (const auto& name : MessageNames()) n += name == "NewShopConfig";
    return n;
  }
  std::vector<std::string> replies;
  std::shared_ptr<KestrixShopActionClient> shop;
};

}  // namespace

TEST(KestrixShopActionClientTest, FetchedOnConnectAndEvery900SecondsKeptWithoutNewData) {
  ShopFixture f;
  // One reply for each refresh in turn: a first shop, one with revision 0, one without a shop, and
  // a newer shop. Only the first and the last may change what the client holds.
  f.replies = {Shop(3), Shop(0), Shop(3, false), Shop(5)};
  f.Login();
  f.Run(1);
  ASSERT_NE(f.shop->Shop(), nullptr);
  EXPECT_EQ(f.shop->ShopRev(), 3);
  EXPECT_EQ(f.ShopConfigs(), 1u);
  // Kept for comparison by pointer, so a shop rebuilt with the same content would fail too.
  auto held = f.shop->Shop();
  f.Run(900);
  EXPECT_EQ(f.RequestedRevisions().size(), 1u) << "not before 900 seconds have passed";
  f.Run(2);
  EXPECT_EQ(f.shop->Shop(), held) << "a reply of revision 0 keeps the shop";
  f.Run(901);
  EXPECT_EQ(f.shop->Shop(), held) << "a reply without a shop keeps it too";
  EXPECT_EQ(f.ShopConfigs(), 1u);
  f.Run(901);
  EXPECT_EQ(f.shop->ShopRev(), 5);
  EXPECT_EQ(f.ShopConfigs(), 2u);
  // Each request carries the revision held when it was sent: 0 with no shop yet, then 3 three
  // times. The 5 is missing because it came with the answer to the last request.
  EXPECT_EQ(f.RequestedRevisions(), (std::vector<int64_t>{0, 3, 3, 3}));

  f.service->Reset();
  EXPECT_EQ(f.shop->Shop(), nullptr) << "forgotten at disconnect";
  f.Login();
  f.Run(1);
  EXPECT_EQ(f.RequestedRevisions().back(), 0) << "a new connection asks for the whole shop";
}

TEST(KestrixShopActionClientTest, AFailedRefreshKeepsTheShopAndIsLogged) {
  ShopFixture f;
  f.replies = {Shop(3)};
  f.Login();
  f.Run(1);
  f.answers["KestrixShopRefreshAction"] = [](const auto&) { return Failure(0x6003, "forward failed"); };
  // Passes the 900 second mark, so exactly the refresh that now fails is sent. The log shows its
  // code in decimal: 0x6003 is 24579.
  f.Run(902);
  EXPECT_EQ(f.shop->ShopRev(), 3);
  EXPECT_TRUE(f.log.log->Has("E RefreshKestrixShop return error 24579:forward failed"));
}

TEST(KestrixShopActionClientTest, PromotionPacksOnlyWhenEnabled) {
  const int64_t flags = static_cast<int64_t>(PlayerNotificationFlags::NewShopData) |
                        static_cast<int64_t>(PlayerNotificationFlags::NewTag);
  {
    ShopFixture f;
    f.Login();
    f.Run(1);
    f.service->ActionWorker().ProcessNotification(flags);
    // More than twice the 120 second period, so a timer that ignored the setting would show up as
    // well as a reaction to the flags.
    f.Run(300);
    EXPECT_TRUE(f.SentOf("KestrixShopRefreshPromotionPacks2Action").empty()) << "the game's setting: off";
  }
  ShopFixture f;
  // Set before the login, so that the fetch on connect already takes place.
  f.shop->SetEnablePromotionPacks(true);
  f.answers["KestrixShopRefreshPromotionPacks2Action"] = [](const auto&) {
    return Result(R"({"s_t":"KestrixShopRefreshPromotionPacksResponse2","packs_list":[)"
                  R"({"type":"daily","packs":[{"interval":3,"offer_id":"o1","promotion_id":"p1"}]},)"
                  R"({"type":"daily","packs":[]}]})");
  };
  f.Login();
  f.Run(1);
  EXPECT_EQ(f.SentOf("KestrixShopRefreshPromotionPacks2Action").size(), 1u);
  f.service->ActionWorker().ProcessNotification(flags);
  f.Run(1);
  EXPECT_EQ(f.SentOf("KestrixShopRefreshPromotionPacks2Action").size(), 3u) << "one per flag";
  f.Run(121);
  EXPECT_EQ(f.SentOf("KestrixShopRefreshPromotionPacks2Action").size(), 4u) << "then every 120 seconds";
  // The reply lists "daily" twice, first with one pack and then with none. Had the second replaced
  // the first, the lookup below would find an empty set.
  auto packs = f.shop->PromotionPacks2();
  ASSERT_EQ(packs.size(), 1u) << "the second set of a type is refused, the first kept";
  EXPECT_EQ((*packs.Find("daily"))[0]->offerId, "o1");
  EXPECT_TRUE(f.LastBody("NewPromotionPacks") != nullptr);
}

// The feature clients of the game's remote service against the local game
// server in-process, over the engine's HTTP client: a mail is pulled, claimed
// automatically and granted on both sides; a mail whose item no handler knows
// is left alone and the player goes on playing; the referral code is fetched
// once and kept; the shop arrives and is kept while the server has nothing newer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LoopbackGameSession.h"
#include "clientsdk/clients/KestrixShopActionClientExtension.h"
#include "clientsdk/clients/ReferralCodeActionClientExtension.h"
#include "foundation/shop/KestrixShopData.h"
#include "game/replayactionhandlers/ItemIdConst.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"

namespace facade_test {
namespace {

using namespace Kestrix::ClientSDK;
using LnF::ReplayActionHandlers::ItemIdConst;

TEST(FeatureClientsEndToEndTest, AMailIsClaimedOnBothSidesAndAPoisonedOneIsLeftAlone) {
  engine::test::LogCapture log;
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const int64_t before = s.ClientEnergy();
  ASSERT_EQ(s.ServerEnergy(), before);

  auto poisoned = s.Mail({{ItemIdConst::ReferGacha, 1}});
  auto mail = s.Mail({{ItemIdConst::EnergyFree, 7}});
  // The server flags the new messages on its next answer, at the latest the heartbeat's.
  ASSERT_TRUE(s.FramesUntil([&] { return s.http->Count("ProcessMessageAction") == 1 && s.Idle(); }, 200));
  s.Seconds(3);

  EXPECT_EQ(s.ClientEnergy(), before + 7) << "granted at once by the claim's pre-handler";
  EXPECT_EQ(s.ServerEnergy(), before + 7) << "and by the server's replay";
  EXPECT_TRUE(s.ServerClaimed(mail->msgId));
  EXPECT_TRUE(s.Messages()->IsProcessed(*mail->msgId));

  EXPECT_FALSE(s.ServerClaimed(poisoned->msgId));
  EXPECT_TRUE(s.Messages()->IsPending(*poisoned->msgId)) << "left unclaimed for this run";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PlayerMessage " + *poisoned->msgId + " left unclaimed"));
  EXPECT_EQ(s.Seen("PreHandleError"), 0u);
  EXPECT_EQ(s.Seen("ClientDisconnected"), 0u);
  EXPECT_EQ(s.remote->ActionWorker()->Mode(), RemoteServiceActionWorker::WorkMode::Running);

  // The player keeps playing.
  auto refill = s.remote->RunReplayAction(std::make_shared<LnF::ReplayActions::RefillDailyEnergy>(), true);
  ASSERT_TRUE(s.FramesUntil([&] { return refill->Finished(); }));
  EXPECT_FALSE(refill->Value().HasError()) << refill->Value().ErrorCode();
  EXPECT_EQ(s.ServerEnergy(), s.ClientEnergy());

  // The next login of this run does not pull the poisoned mail again.
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  s.Seconds(3);
  EXPECT_EQ(s.http->Count("ProcessMessageAction"), 1u);
  EXPECT_EQ(s.Seen("PreHandleError"), 0u);
  EXPECT_EQ(s.ServerEnergy(), s.ClientEnergy());
}

TEST(FeatureClientsEndToEndTest, TheReferralCodeIsFetchedOnceAndKept) {
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  auto referral = ReferralCodeActionClientExtension::GetReferralCodeClient(*s.remote->RemoteService());
  ASSERT_NE(referral, nullptr);
  EXPECT_EQ(referral->ReferralCode(), "") << "nothing is fetched before the screen asks";
  EXPECT_EQ(s.http->Count("GetReferralCodeAction"), 0u);

  Nullable<std::string> inCallback;
  referral->GetReferralCode([&](const NetActionCallbackContext& context) {
    EXPECT_TRUE(context.Success());
    inCallback = referral->ReferralCode();
  });
  ASSERT_TRUE(s.FramesUntil([&] { return inCallback.has_value(); }));
  ASSERT_TRUE(s.ServerProfile()->referralCode.has_value());
  EXPECT_EQ(inCallback, s.ServerProfile()->referralCode);
  EXPECT_FALSE(inCallback->empty());

  s.Seconds(400);
  EXPECT_EQ(s.http->Count("GetReferralCodeAction"), 1u) << "the client never fetches it on its own";
  EXPECT_EQ(referral->ReferralCode(), inCallback);
}

TEST(FeatureClientsEndToEndTest, TheShopArrivesAndIsKeptWhileNothingNewerComes) {
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  auto shop = KestrixShopActionClientExtension::GetKestrixShopActionClient(*s.remote->RemoteService());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Shop(), nullptr) << "the local server had no shop: an answer of revision 0 stores nothing";
  EXPECT_EQ(s.Seen("NewShopConfig"), 0u);

  s.server->Service().SetShop(3, std::make_shared<Kestrix::BaseGame::KestrixShopData>());
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_NE(shop->Shop(), nullptr);
  EXPECT_EQ(shop->ShopRev(), 3);
  EXPECT_EQ(s.Seen("NewShopConfig"), 1u);
  auto held = shop->Shop();

  const size_t refreshes = s.http->Count("KestrixShopRefreshAction");
  s.Seconds(902);
  EXPECT_EQ(s.http->Count("KestrixShopRefreshAction"), refreshes + 1) << "every 900 seconds";
  EXPECT_EQ(shop->Shop(), held) << "the server holds the same revision: the shop is kept";
  EXPECT_EQ(s.Seen("NewShopConfig"), 1u);
}

}  // namespace
}  // namespace facade_test

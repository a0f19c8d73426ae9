/*
 * Follows a subscription record from the login profile into the player's proxy and back out into
 * the saved profile. A small factory supplies the proxy, loading puts the record behind it, and
 * queries and merges on the proxy then act on that record. The second test covers a proxy whose
 * record is of the wrong class, which must answer defaults and refuse to merge.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/world/ABGroupData.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/iap/PlayerDataIapSubscriptionDataExtension.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "RecordJsonTestUtil.h"

using namespace Kestrix::BaseGame;

namespace {

// The subscription proxy as the game's factory provides it.
class SubscriptionOnlyFactory : public PlayerDataFactory {
 public:
  std::vector<std::string> GetProxyTypes() override { return {"IapSubscription"}; }
  // Has to accept each name that GetProxyTypes lists. Any other name throws, so an unexpected
  // request fails the test at once.
  std::shared_ptr<DataProxy> CreateProxy(const std::string& type) override {
    if (type != "IapSubscription") throw std::invalid_argument(type);
    return std::make_shared<IapSubscriptionDataProxy>();
  }
  void InitNewPlayerData(const std::string&, PlayerData&, const std::shared_ptr<GameConfigCollection>&,
                         const std::shared_ptr<IRandom>&, int64_t, const std::shared_ptr<WakeClient>&) override {}
};

}  // namespace

TEST(IapSubscriptionDataProxyTest, LoginRecordReachesTheProxy) {
  // The factory must be installed before the player exists, because the player's proxy comes from
  // it.
  PlayerDataFactory::SetInstance(std::make_shared<SubscriptionOnlyFactory>());
  // The key under "game_data" is the proxy type, while "s_t" names the class of the record to
  // create.
  auto profile = protocol_test::Read<PlayerProfileDTO>(
      R"({"game_data":{"IapSubscription":{"s_t":"IapSubscriptionData","rev":6,"subscriptions":[)"
      R"({"bundle_id":"gold","transactions":[{"status":"ACTIVE","auto_newing":true,"store":"google",)"
      R"("transaction_id":"a","expires_time":1000}]}],"verf":0}}})");
  ASSERT_NE(profile, nullptr);
  PlayerData player(nullptr);
  // Fetched before loading and kept. The later checks use this same pointer, so loading must
  // change the record behind the proxy and not swap the proxy itself.
  auto proxy = PlayerDataIapSubscriptionDataExtension::GetIapSubscription(player);
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->GetDefaultTypeKey(), Nullable<std::string>("IapSubscription"));
  EXPECT_EQ(proxy->GetRevision(), 0);  // the fresh record

  player.LoadFromPlayerProfileDTO("p1", profile);
  EXPECT_EQ(proxy->GetRevision(), 6);
  EXPECT_TRUE(proxy->IsActived("gold", 1000));
  EXPECT_TRUE(proxy->GetAutoRenewing("gold"));

  auto update = std::make_shared<IapSubscriptionTransaction>();
  update->Store = "google";
  // Same store and id as the loaded transaction, so the update merges into it and raises the
  // expiry from 1000 to 5000.
  update->TransactionId = "a";
  update->Status = "ACTIVE";
  update->AutoRenewing = true;
  update->ExpiresTime = 5000;
  ASSERT_NE(proxy->ApplySubscriptionUpdate("gold", update), nullptr);
  EXPECT_TRUE(proxy->IsActived("gold", 5000));
  // A merge does not advance the revision; it stays at the value loaded.
  EXPECT_EQ(proxy->GetRevision(), 6);
  // The merged record is what the player data saves.
  auto saved = player.SaveToPlayerProfileDTO();
  // The cast gives null if the saved record has another class, hence the check before it is used.
  auto record = std::dynamic_pointer_cast<IapSubscriptionData>(*saved->gameDataList->Find("IapSubscription"));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetLatestTransaction("gold")->ExpiresTime, 5000);
  PlayerDataFactory::SetInstance(nullptr);
}

TEST(IapSubscriptionDataProxyTest, RecordOfAnotherClassLeavesDefaults) {
  IapSubscriptionDataProxy proxy;
  proxy.AssignGameData(std::make_shared<ABGroupData>());
  // A record of the wrong class is dropped, leaving the proxy without any data.
  EXPECT_EQ(proxy.GetGameData(), nullptr);
  EXPECT_TRUE(proxy.IsExpired("gold", 0));
  EXPECT_FALSE(proxy.IsActived("gold", 0));
  EXPECT_FALSE(proxy.GetAutoRenewing("gold"));
  EXPECT_EQ(proxy.GetRenewStatus("gold"), Nullable<std::string>("NOSUBSCRIPTION"));
  EXPECT_EQ(proxy.GetRevision(), 0);
  // With no record to add to, even the creating calls return null, while IapSubscriptionData
  // itself would make the entry.
  EXPECT_EQ(proxy.NewOrGetIapSubscription("gold"), nullptr);
  EXPECT_EQ(proxy.ApplySubscriptionUpdate("gold", std::make_shared<IapSubscriptionTransaction>()), nullptr);

  auto data = std::make_shared<IapSubscriptionData>();
  // An earlier mismatch does not block the proxy. It takes the right class afterwards and keeps
  // that very object, not a copy.
  proxy.AssignGameData(data);
  EXPECT_EQ(proxy.GetGameData(), data);
}

// A shop redemption grants nothing locally (the server's purchase message
// does): with or without the offer, and without a shop, it only saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShippedConfig.h"
#include "StoryWorld.h"
#include "foundation/shop/KestrixShop.h"
#include "foundation/shop/KestrixShopRedeemAction.h"

using namespace story_test;
using Kestrix::BaseGame::KestrixShop;
using Kestrix::BaseGame::KestrixShopOffer;
using Kestrix::BaseGame::KestrixShopRedeemAction;

TEST(ShopRedeemTest, OnlySaves) {
  StoryWorld w(shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json"));
  auto offer = std::make_shared<KestrixShopOffer>();
  offer->offerId = std::string("energy_large");
  auto shop = std::make_shared<KestrixShop>();
  shop->rev = 3;
  // Stored under the same key as its offerId, so the first case finds the offer and "energy_small"
  // does not.
  shop->data->offers->Set("energy_large", offer);
  // Taken before any redemption. All four cases compare against this one text, so a change made by
  // an early case would also show in the later ones.
  const std::string before = w.Serialized();

  struct Case {
    const char* name;
    std::shared_ptr<KestrixShop> shop;
    Kestrix::BaseGame::Nullable<std::string> offerId;
  } cases[] = {
      {"known offer", shop, std::string("energy_large")},
      {"unknown offer", shop, std::string("energy_small")},
      {"no offer id", shop, std::nullopt},
      {"no shop", nullptr, std::string("energy_large")},
  };
  int saves = w.Saves();
  for (const auto& c : cases) {
    // Replaces the world's shop before each run; the last case passes null and so leaves no shop
    // for the action to look in.
    w.world->UpdateShop(c.shop);
    KestrixShopRedeemAction redeem;
    redeem.offerId = c.offerId;
    w.Run(redeem);
    // The expected count rises by one per case, so both a missing save and a second save fail.
    EXPECT_EQ(w.Saves(), ++saves) << c.name;
    EXPECT_EQ(w.Serialized(), before) << c.name;
  }
  // Checked once after the loop, so it covers whatever the four runs together might have queued.
  EXPECT_TRUE(w.TakeWaves().empty());
}

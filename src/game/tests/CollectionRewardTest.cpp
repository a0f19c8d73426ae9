// Collection rewards by item and by amount, and EnsureCollection, over the
// sample season's items (1001: 3 pieces for 50 bonus energy; 1002: 2 pieces
// for a key) and its reward (achievement 1: 2 collected for 30 basic energy).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RefusalCheck.h"
#include "ShippedConfig.h"
#include "StoryWorld.h"
#include "game/config/CollectionConfig.h"
#include "game/config/ItemConfig.h"
#include "game/replayactions/items/ClaimCollectionRewardByAmount.h"
#include "game/replayactions/items/ClaimCollectionRewardByItem.h"
#include "game/replayactions/items/EnsureCollection.h"

using namespace story_test;
using namespace LnF::ReplayActions;
using Kestrix::BaseGame::ReplayAction;

namespace {

std::shared_ptr<ReplayAction> ByItem(int32_t id) {
  auto action = std::make_shared<ClaimCollectionRewardByItem>();
  action->itemId = id;
  return action;
}

std::shared_ptr<ReplayAction> ByAmount(int32_t id) {
  auto action = std::make_shared<ClaimCollectionRewardByAmount>();
  action->achievementID = id;
  return action;
}

// Gives each test a world over the shipped configuration, with both energies at zero and no waves
// waiting, so amounts can be checked as absolute numbers.
class CollectionRewardTest : public ::testing::Test {
 public:
  CollectionRewardTest() : w(shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json")) {
    // From zero, the expected value is the reward alone: 0 + 50 bonus energy reads as 50.
    w.Save().currentEnergy = 0;
    w.Save().currentBonusEnergy = 0;
    // Takes away what building the world left behind, so that a later check for empty waves speaks
    // of the test's own actions.
    w.TakeWaves();
  }

  // i is the position in the configured list, not an item id: position 0 is item 1001. The
  // reference leads into the world's own configuration, so an edit lasts until w is replaced.
  LnF::Game::Config::Item& ItemConfig(size_t i) {
    return *(*w.configs->GetConfig<LnF::Game::Config::ItemConfig>("Item")->items)[i];
  }
  LnF::Game::Config::CollectionReward& Reward() {
    return *w.configs->GetConfig<LnF::Game::Config::CollectionConfig>("Collection")->rewards->front();
  }
  // Writes entries straight into the two lists without running an action. The made-up ids serve
  // only to raise the number of entries, which is what the reward by amount looks at.
  void Collected(int items, int scenes) {
    for (int i = 0; i < items; ++i) w.ItemProxy().Writer()->collectedItems->push_back(2000 + i);
    for (int i = 0; i < scenes; ++i) w.Album().unlockedSecretScene->push_back("ss_" + std::to_string(i));
  }

  // Public, because the setups of the refusal table reach it through a reference to the fixture.
  StoryWorld w;
};

TEST_F(CollectionRewardTest, ItemRewardOnceThePiecesAreComplete) {
  w.ItemProxy().obtainItem(1001, 3);
  w.Run(*ByItem(1001));
  EXPECT_EQ(w.Save().currentBonusEnergy, 50);
  EXPECT_EQ(w.ItemProxy().getItemAmount(1001), 3);  // the pieces are kept
  EXPECT_EQ(*w.ItemProxy().Writer()->claimedCollectionRewardsByItem, std::vector<int32_t>{1001});

  // 5 pieces where 2 are needed: the surplus does no harm, and the claim still gives a single key.
  w.ItemProxy().obtainItem(1002, 5);
  w.Run(*ByItem(1002));
  EXPECT_EQ(w.SaveProxy().GetSecretSceneKeyCount(1), 1);
  // One save for each of the two claims.
  EXPECT_EQ(w.Saves(), 2);
  EXPECT_TRUE(w.TakeWaves().empty());
}

// 4 items and 3 scenes make exactly the 7 required, so the sum has to include both lists and
// reaching the amount has to be enough.
TEST_F(CollectionRewardTest, AmountRewardCountsCollectedItemsAndSecretScenes) {
  Reward().collectItemAmount = 7;
  Collected(4, 3);
  w.Run(*ByAmount(1));
  EXPECT_EQ(w.Save().currentEnergy, 30);
  EXPECT_EQ(*w.ItemProxy().Writer()->claimedCollectionRewardsByAmount, std::vector<int32_t>{1});
  EXPECT_EQ(w.Saves(), 1);
}

// Runs each refusal on a fresh world and expects its code and message, with the world left as it
// was.
TEST_F(CollectionRewardTest, Refusals) {
  struct Case {
    const char* name;
    std::function<void(CollectionRewardTest&)> setup;
    // Built together with the table, before any setup runs. It carries only an id, so it can be
    // run on the world made later for its case.
    std::shared_ptr<ReplayAction> action;
    int32_t code;
    std::string message;
  };
  const Case cases[] = {
      {"item reward claimed before",
       [](CollectionRewardTest& t) {
         t.w.ItemProxy().obtainItem(1001, 3);
         t.w.ItemProxy().claimCollectionRewardByItem(1001);
       },
       ByItem(1001), 0x170002, "Item collection reward is already claimed."},
      {"item not configured", nullptr, ByItem(999), 0x170003, "Item id 999 not found!"},
      {"a piece short", [](CollectionRewardTest& t) { t.w.ItemProxy().obtainItem(1001, 2); }, ByItem(1001), 0x170004,
       "Insufficient item pieces."},
      {"no pieces at all", nullptr, ByItem(1002), 0x170004, "Insufficient item pieces."},
      {"item reward of no handler",
       [](CollectionRewardTest& t) {
         t.w.ItemProxy().obtainItem(1001, 3);
         // The pieces are complete, so the claim gets past the piece check and fails on the reward
         // type alone.
         t.ItemConfig(0).rewardType = 4;
       },
       ByItem(1001), 0x170005, "Can't recognize reward item id 4"},
      {"amount reward claimed before",
       [](CollectionRewardTest& t) {
         t.Collected(5, 0);
         t.w.ItemProxy().claimCollectionRewardByAmount(1);
       },
       ByAmount(1), 0x170002, "Item collection reward is already claimed."},
      {"achievement not configured", nullptr, ByAmount(9), 0x170012, "Achievement id 9 not found!"},
      {"one short of the amount",
       [](CollectionRewardTest& t) {
         // 4 + 2 = 6 of the 7 required, one below the sum that succeeds in the test above.
         t.Reward().collectItemAmount = 7;
         t.Collected(4, 2);
       },
       ByAmount(1), 0x170013, "Insufficient collection amount."},
      {"amount reward of no handler",
       [](CollectionRewardTest& t) {
         // Two items meet the sample amount of 2, so the reward type is what remains to refuse the
         // claim.
         t.Collected(2, 0);
         t.Reward().unlockRewardType = 101;
       },
       ByAmount(1), 0x170005, "Can't recognize reward item id 101"},
  };
  for (const Case& c : cases) {
    // Loaded anew because setups change claims and even the configuration; a reward type set to 4
    // would otherwise leak into the next case. The constructor's zeroed energies do not carry over
    // to this world.
    w = StoryWorld(shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json"));
    if (c.setup) c.setup(*this);
    ExpectRefusedUnchanged(w, *c.action, 1709600000, c.code, c.message, c.name);
  }
}

// An item moves from the unlocked to the collected list once its pieces are complete: 1001 has 3
// of 3 and moves, 1002 has 1 of 2 and stays unlocked.
TEST_F(CollectionRewardTest, EnsureCollectionMovesCompleteItems) {
  w.ItemProxy().obtainItem(1001, 3);
  w.ItemProxy().unlockItem(1001);
  w.ItemProxy().obtainItem(1002, 1);
  w.ItemProxy().unlockItem(1002);
  auto ensure = std::make_shared<EnsureCollection>();
  // 999 is not configured and is skipped; 1001 listed twice is collected once.
  ensure->itemIds = std::vector<int32_t>{999, 1001, 1002, 1001};
  w.Run(*ensure);
  EXPECT_EQ(*w.ItemProxy().Writer()->collectedItems, std::vector<int32_t>{1001});
  EXPECT_EQ(*w.ItemProxy().Writer()->unlockedItems, std::vector<int32_t>{1002});
  EXPECT_EQ(w.Saves(), 1);

  // An absent list is accepted: the action runs without refusal and still saves, which makes 2
  // saves in all.
  ensure->itemIds.reset();
  w.Run(*ensure);
  EXPECT_EQ(w.Saves(), 2);
  EXPECT_TRUE(w.TakeWaves().empty());
}

}  // namespace

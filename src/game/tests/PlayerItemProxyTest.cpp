// Item pieces, collections and rewards, and the album's counts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/PlayerAlbumProxy.h"
#include "game/data/PlayerItemProxy.h"
#include "game/data/PlayerSave.h"

using Kestrix::BaseGame::OrderedMap;
using LnF::Game::Data::PlayerAlbumProxy;
using LnF::Game::Data::PlayerItemProxy;
using LnF::Game::Data::PlayerSave;

// Each test drives a proxy through its methods and then, for most changes, compares the raw record
// behind Writer(), so that both the answers and the stored lists are pinned. A fresh proxy already
// holds a record with its lists in place, which is why the tests can dereference them without any
// setup. Two tests later take the record away by assigning an empty PlayerSave; queries must then
// fall back to zero, false or no value.
TEST(PlayerItemProxyTest, OwnedPiecesGrowPerItem) {
  PlayerItemProxy proxy;
  EXPECT_EQ(proxy.getItemAmount(7), 0);
  proxy.obtainItem(7, 2);
  proxy.obtainItem(7, 2);
  proxy.obtainItem(3, 1);
  EXPECT_EQ(proxy.getItemAmount(7), 4);
  // The second grant of item 7 adds to its entry, 2 + 2 = 4, and does not make another one.
  EXPECT_EQ(*proxy.Writer()->ownedItems, (OrderedMap<int32_t, int32_t>{{7, 4}, {3, 1}}));

  proxy.Writer()->ownedItems.reset();  // a reply may carry null
  // With the map gone the grant has to create it again, and the count starts over at 1, not at 4 +
  // 1.
  proxy.obtainItem(7, 1);
  EXPECT_EQ(proxy.getItemAmount(7), 1);
}

TEST(PlayerItemProxyTest, CollectingMovesAnItemOutOfTheUnlockedList) {
  struct Case {
    const char* name;
    std::vector<int32_t> unlocked;
    std::vector<int32_t> collected;
    std::vector<int32_t> unlockedAfter;
    std::vector<int32_t> collectedAfter;
  };
  const std::vector<Case> cases = {
      {"unlocked before", {3, 7, 9}, {}, {3, 9}, {7}},
      {"never unlocked", {3}, {}, {3}, {7}},
      {"already collected", {}, {7}, {}, {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerItemProxy proxy;
    *proxy.Writer()->unlockedItems = c.unlocked;
    *proxy.Writer()->collectedItems = c.collected;
    // In the first case 7 leaves {3, 7, 9} and the others keep their order. In the last it is
    // already collected and must not be entered twice.
    proxy.collectionItem(7);
    EXPECT_EQ(*proxy.Writer()->unlockedItems, c.unlockedAfter);
    EXPECT_EQ(*proxy.Writer()->collectedItems, c.collectedAfter);
    EXPECT_EQ(proxy.getCollectedItemAmount(), static_cast<int32_t>(c.collectedAfter.size()));
  }
}

TEST(PlayerItemProxyTest, ClaimsOnceOrEveryTime) {
  PlayerItemProxy proxy;
  EXPECT_FALSE(proxy.isClaimedItemCollection(1000));
  proxy.claimItemCollection(1000);
  proxy.claimItemCollection(1000);
  proxy.unlockItem(4);
  proxy.unlockItem(4);
  EXPECT_TRUE(proxy.isClaimedItemCollection(1000));
  // 1000 and 4 were each given twice but are stored once, so repeating either of these calls
  // changes nothing.
  EXPECT_EQ(*proxy.Writer()->claimedItemCollections, std::vector<int32_t>{1000});
  EXPECT_EQ(*proxy.Writer()->unlockedItems, std::vector<int32_t>{4});

  // Reward claims append without a membership test; the handlers test first.
  proxy.claimCollectionRewardByItem(4);
  proxy.claimCollectionRewardByItem(4);
  proxy.claimCollectionRewardByAmount(2);
  EXPECT_EQ(*proxy.Writer()->claimedCollectionRewardsByItem, (std::vector<int32_t>{4, 4}));
  EXPECT_TRUE(proxy.isClaimedCollectionRewardByItem(4));
  // 2 was claimed as an amount and 4 by item, so the crossed queries show that the two reward
  // lists are separate.
  EXPECT_FALSE(proxy.isClaimedCollectionRewardByItem(2));
  EXPECT_TRUE(proxy.isClaimedCollectionRewardByAmount(2));
  EXPECT_FALSE(proxy.isClaimedCollectionRewardByAmount(4));
}

TEST(PlayerItemProxyTest, WithoutRecordQueriesAnswerNothingAndChangesFail) {
  PlayerItemProxy proxy;
  proxy.AssignGameData(std::make_shared<PlayerSave>());
  EXPECT_EQ(proxy.GetGameData(), nullptr);
  EXPECT_EQ(proxy.getItemAmount(7), 0);
  EXPECT_EQ(proxy.gachaTimes(), 0);
  EXPECT_FALSE(proxy.isClaimedItemCollection(1));
  // A change has nowhere to go without a record, so it throws, unlike the queries above.
  EXPECT_THROW(proxy.obtainItem(7, 1), std::logic_error);
  EXPECT_THROW(proxy.collectionItem(7), std::logic_error);
}

TEST(PlayerAlbumProxyTest, CountsAndFlags) {
  PlayerAlbumProxy proxy;
  EXPECT_EQ(proxy.getUnlockedSecretSceneAmount(), 0);
  EXPECT_FALSE(proxy.BeInvited());
  proxy.Writer()->unlockedSecretScene->push_back("ss_pier_song");
  proxy.Writer()->unlockedSecretScene->push_back("ss_lantern");
  proxy.Writer()->inviteFriendsCount = 3;
  proxy.Writer()->beInvited = true;
  EXPECT_EQ(proxy.getUnlockedSecretSceneAmount(), 2);
  EXPECT_EQ(proxy.unlockedSecretScene()->front(), "ss_pier_song");
  EXPECT_EQ(proxy.inviteFriendsCount(), 3);
  EXPECT_TRUE(proxy.BeInvited());

  // Two ways to have no list: first it is null inside a live record, then the record itself is
  // gone.
  proxy.Writer()->unlockedSecretScene.reset();
  EXPECT_EQ(proxy.getUnlockedSecretSceneAmount(), 0);
  proxy.AssignGameData(std::make_shared<PlayerSave>());
  EXPECT_EQ(proxy.getUnlockedSecretSceneAmount(), 0);
  EXPECT_FALSE(proxy.unlockedSecretScene().has_value());
}

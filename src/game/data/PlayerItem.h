#pragma once
#include <cstdint>
#include <vector>

#include "foundation/world/GameData.h"
#include "foundation/base/OrderedMap.h"

namespace LnF::Game::Data {

// Collectible items, collection rewards and draws (key "PlayerItem").
class PlayerItem : public Kestrix::BaseGame::GameData {
 public:
  Kestrix::BaseGame::Nullable<std::vector<int32_t>> claimedItemCollections = std::vector<int32_t>{};
  Kestrix::BaseGame::Nullable<std::vector<int32_t>> unlockedItems = std::vector<int32_t>{};
  // Item id to owned pieces; written with decimal keys so the pieces survive a login.
  Kestrix::BaseGame::Nullable<Kestrix::BaseGame::OrderedMap<int32_t, int32_t>> ownedItems =
      Kestrix::BaseGame::OrderedMap<int32_t, int32_t>{};
  Kestrix::BaseGame::Nullable<std::vector<int32_t>> collectedItems = std::vector<int32_t>{};
  Kestrix::BaseGame::Nullable<std::vector<int32_t>> claimedCollectionRewardsByItem = std::vector<int32_t>{};
  // achievementIDs
  Kestrix::BaseGame::Nullable<std::vector<int32_t>> claimedCollectionRewardsByAmount = std::vector<int32_t>{};
  int32_t gachaTimes = 0;
  int32_t referGachaTimes = 0;
  int64_t nextUpdateShareGachaTimes = 0;
};

}  // namespace LnF::Game::Data

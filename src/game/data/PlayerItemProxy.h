#pragma once
#include <cstdint>
#include <memory>

#include "foundation/world/DataProxy.h"
#include "game/data/PlayerItem.h"

namespace LnF::Game::Data {

// Typed access to the player's items. Queries answer a new record's values
// while the proxy holds none; changes then throw std::logic_error.
class PlayerItemProxy : public Kestrix::BaseGame::DataProxy {
 public:
  static constexpr const char* DefaultProxyTypeKey = "PlayerItem";

  // Keeps a PlayerItem; a record of another class leaves the proxy without one.
  void AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> gameData) override;
  std::shared_ptr<Kestrix::BaseGame::GameData> GetGameData() const override { return playerItem; }

  // The record itself, for the handlers that change it.
  const std::shared_ptr<PlayerItem>& Writer() const { return playerItem; }

  bool isClaimedItemCollection(int32_t id) const;
  void claimItemCollection(int32_t id);  // once
  void unlockItem(int32_t itemId);       // once
  // Moves the item from unlocked (when there) to collected (once).
  void collectionItem(int32_t itemId);
  void obtainItem(int32_t itemId, int32_t amount);
  int32_t getItemAmount(int32_t itemId) const;
  int32_t getCollectedItemAmount() const;
  bool isClaimedCollectionRewardByItem(int32_t itemId) const;
  void claimCollectionRewardByItem(int32_t itemId);  // appends, even a repeat
  bool isClaimedCollectionRewardByAmount(int32_t achievementID) const;
  void claimCollectionRewardByAmount(int32_t achievementID);  // appends, even a repeat
  int32_t gachaTimes() const { return playerItem ? playerItem->gachaTimes : 0; }

 private:
  PlayerItem& Record();

  std::shared_ptr<PlayerItem> playerItem = std::make_shared<PlayerItem>();
};

}  // namespace LnF::Game::Data

/*
 * Keeps the player's item lists and piece counts in one PlayerItem record. Queries test the record
 * themselves and answer false or 0 without one, while changes go through Record(), which throws.
 * The helpers below accept null lists: a search finds nothing in them and an append creates them.
 * Changes stay in memory, as no method here saves.
 */
#include "game/data/PlayerItemProxy.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace LnF::Game::Data {

using IdList = Kestrix::BaseGame::Nullable<std::vector<int32_t>>;

namespace {

bool Contains(const IdList& list, int32_t id) {
  return list && std::find(list->begin(), list->end(), id) != list->end();
}

void Append(IdList& list, int32_t id) {
  if (!list) list.emplace();
  list->push_back(id);
}

// Searches the whole list before appending, which keeps a repeated claim or unlock from adding a
// second entry.
void AddOnce(IdList& list, int32_t id) {
  if (!Contains(list, id)) Append(list, id);
}

}  // namespace

void PlayerItemProxy::AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> gameData) {
  playerItem = std::dynamic_pointer_cast<PlayerItem>(std::move(gameData));
}

PlayerItem& PlayerItemProxy::Record() {
  if (!playerItem) throw std::logic_error("PlayerItem proxy holds no record");
  return *playerItem;
}

bool PlayerItemProxy::isClaimedItemCollection(int32_t id) const {
  return playerItem && Contains(playerItem->claimedItemCollections, id);
}

void PlayerItemProxy::claimItemCollection(int32_t id) { AddOnce(Record().claimedItemCollections, id); }

void PlayerItemProxy::unlockItem(int32_t itemId) { AddOnce(Record().unlockedItems, itemId); }

void PlayerItemProxy::collectionItem(int32_t itemId) {
  auto& record = Record();
  if (record.unlockedItems) {
    auto& unlocked = *record.unlockedItems;
    // Erases one match, which is enough for ids added by unlockItem, since it adds an id once.
    if (auto it = std::find(unlocked.begin(), unlocked.end(), itemId); it != unlocked.end()) unlocked.erase(it);
  }
  // Runs whether or not the item was found above, so an item that was not unlocked is collected
  // too.
  AddOnce(record.collectedItems, itemId);
}

void PlayerItemProxy::obtainItem(int32_t itemId, int32_t amount) {
  auto& owned = Record().ownedItems;
  // The map can be null, and must exist before it is indexed.
  if (!owned) owned.emplace();
  (*owned)[itemId] += amount;
}

int32_t PlayerItemProxy::getItemAmount(int32_t itemId) const {
  if (!playerItem || !playerItem->ownedItems) return 0;
  const int32_t* pieces = playerItem->ownedItems->Find(itemId);
  return pieces ? *pieces : 0;
}

// Counts collected ids, not pieces: an item with 5 owned pieces adds 1.
int32_t PlayerItemProxy::getCollectedItemAmount() const {
  return playerItem && playerItem->collectedItems ? static_cast<int32_t>(playerItem->collectedItems->size()) : 0;
}

bool PlayerItemProxy::isClaimedCollectionRewardByItem(int32_t itemId) const {
  return playerItem && Contains(playerItem->claimedCollectionRewardsByItem, itemId);
}

// Does not look for an earlier claim; a caller that wants a single entry asks
// isClaimedCollectionRewardByItem first.
void PlayerItemProxy::claimCollectionRewardByItem(int32_t itemId) {
  Append(Record().claimedCollectionRewardsByItem, itemId);
}

bool PlayerItemProxy::isClaimedCollectionRewardByAmount(int32_t achievementID) const {
  return playerItem && Contains(playerItem->claimedCollectionRewardsByAmount, achievementID);
}

void PlayerItemProxy::claimCollectionRewardByAmount(int32_t achievementID) {
  Append(Record().claimedCollectionRewardsByAmount, achievementID);
}

}  // namespace LnF::Game::Data

/*
 * Builds the world from its shared parts and swaps the two that can be replaced while it is in
 * use, live events and shop.
 */
#include "foundation/world/GameWorld.h"

namespace Kestrix::BaseGame {

// Parameters and members share names; inside the parentheses the name means the parameter, which
// has been moved from afterwards.
GameWorld::GameWorld(std::shared_ptr<GameConfigCollection> configCollection, std::shared_ptr<PlayerData> playerData,
                     std::shared_ptr<LiveEventCollection> liveEventCollection,
                     std::shared_ptr<PlayerPreferenceDTO> playerPreference, std::shared_ptr<KestrixShop> shop,
                     SendWholeBroadcastMessage sendBroadcastMessage)
    : configCollection(std::move(configCollection)),
      playerData(std::move(playerData)),
      liveEventCollection(std::move(liveEventCollection)),
      playerPreference(std::move(playerPreference)),
      shop(std::move(shop)),
      sendBroadcastMessage(std::move(sendBroadcastMessage)) {}

std::shared_ptr<LiveEventCollection> GameWorld::UpdateLiveEventCollection(
    std::shared_ptr<LiveEventCollection> newLiveEventCollection) {
  // Storing the new object and fetching the old one is a single step, so two concurrent updates
  // cannot both receive the same predecessor.
  return liveEventCollection.exchange(std::move(newLiveEventCollection));
}

std::shared_ptr<KestrixShop> GameWorld::UpdateShop(std::shared_ptr<KestrixShop> newShop) {
  return shop.exchange(std::move(newShop));
}

}  // namespace Kestrix::BaseGame

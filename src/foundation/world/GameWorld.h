#pragma once
#include <atomic>
#include <memory>

#include "foundation/social/SendWholeBroadcastMessage.h"

namespace Kestrix::BaseGame {

class GameConfigCollection;
class KestrixShop;
class LiveEventCollection;
class PlayerData;
class PlayerPreferenceDTO;

// What replay handlers work on: configurations, the player's data, live events,
// preference, shop and the broadcast sender. Rebuilt at every login.
class GameWorld {
 public:
  GameWorld(std::shared_ptr<GameConfigCollection> configCollection, std::shared_ptr<PlayerData> playerData,
            std::shared_ptr<LiveEventCollection> liveEventCollection,
            std::shared_ptr<PlayerPreferenceDTO> playerPreference, std::shared_ptr<KestrixShop> shop = nullptr,
            SendWholeBroadcastMessage sendBroadcastMessage = nullptr);
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  const std::shared_ptr<GameConfigCollection>& ConfigCollection() const { return configCollection; }
  const std::shared_ptr<PlayerData>& Player() const { return playerData; }
  std::shared_ptr<LiveEventCollection> LiveEventData() const { return liveEventCollection.load(); }
  const std::shared_ptr<PlayerPreferenceDTO>& PlayerPreference() const { return playerPreference; }
  std::shared_ptr<KestrixShop> Shop() const { return shop.load(); }

  // Atomic exchanges: a reader sees either the old or the new object. Both
  // answer the previous one.
  std::shared_ptr<LiveEventCollection> UpdateLiveEventCollection(
      std::shared_ptr<LiveEventCollection> newLiveEventCollection);
  std::shared_ptr<KestrixShop> UpdateShop(std::shared_ptr<KestrixShop> newShop);

  // Empty when the world has no broadcast sender.
  const SendWholeBroadcastMessage& SendBroadcastMessage() const { return sendBroadcastMessage; }
  void SetSendBroadcastMessage(SendWholeBroadcastMessage sender) { sendBroadcastMessage = std::move(sender); }

 private:
  std::shared_ptr<GameConfigCollection> configCollection;
  std::shared_ptr<PlayerData> playerData;
  std::atomic<std::shared_ptr<LiveEventCollection>> liveEventCollection;
  std::shared_ptr<PlayerPreferenceDTO> playerPreference;
  std::atomic<std::shared_ptr<KestrixShop>> shop;
  SendWholeBroadcastMessage sendBroadcastMessage;
};

}  // namespace Kestrix::BaseGame

#pragma once
#include <string>

namespace Kestrix::BaseGame {

class PlayerData;
class PlayerDataUpdateEventParameter;

// Told of player-data changes and of the end of every load; supplied by the game.
class IPlayerDataObserver {
 public:
  virtual ~IPlayerDataObserver() = default;
  // eventParameter is null for events without one.
  virtual void OnPlayerDataUpdated(PlayerData& playerData, const std::string& eventType,
                                   const PlayerDataUpdateEventParameter* eventParameter) = 0;
  virtual void OnPostLoad(PlayerData& playerData) = 0;
};

}  // namespace Kestrix::BaseGame

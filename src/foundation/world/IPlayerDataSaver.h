#pragma once
#include <memory>
#include <string>

namespace Kestrix::BaseGame {

class GameData;
class PlayerData;

// Receives every proxy's record when the player data is saved; supplied by the game.
class IPlayerDataSaver {
 public:
  virtual ~IPlayerDataSaver() = default;
  // data is null for a proxy that holds no record.
  virtual void Save(PlayerData& playerData, const std::string& key, const std::shared_ptr<GameData>& data) = 0;
};

}  // namespace Kestrix::BaseGame

#pragma once
#include <memory>
#include <string>

#include "foundation/world/GameData.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class GameConfigCollection;
class IRandom;
class PlayerData;
class WakeClient;

// Typed access to one player-data record. The game derives one proxy per key.
// Note: inside a derived proxy the name GameConfigCollection is the member;
// write Kestrix::BaseGame::GameConfigCollection for the class.
class DataProxy {
 public:
  DataProxy() = default;
  DataProxy(const DataProxy&) = delete;
  DataProxy& operator=(const DataProxy&) = delete;
  virtual ~DataProxy() = default;

  // Takes this record as the proxy's data.
  virtual void AssignGameData(std::shared_ptr<GameData> gameData) = 0;
  virtual std::shared_ptr<GameData> GetGameData() const = 0;
  // Keeps the configurations for the proxy's rules.
  virtual void PostLoad(std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> gameConfigCollection);
  // Runs after PostLoad when the data comes from local saves; nothing by default.
  virtual void OnMigration(const std::string& profileId, const std::shared_ptr<IRandom>& random,
                           const std::shared_ptr<WakeClient>& wakeClient);
  // Saves the whole owning player data; nothing without an owner.
  virtual void Save();
  virtual Nullable<std::string> GetDefaultTypeKey() const;

  std::shared_ptr<GameData> InnerData() const { return GetGameData(); }
  void SetInnerData(std::shared_ptr<GameData> gameData) { AssignGameData(std::move(gameData)); }

  PlayerData* DataOwner() const { return playerData; }
  void SetPlayerData(PlayerData* owner) { playerData = owner; }

  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> GameConfigCollection;

 protected:
  // Not owning: the player data owns its proxies and clears this when it goes.
  PlayerData* playerData = nullptr;
};

}  // namespace Kestrix::BaseGame

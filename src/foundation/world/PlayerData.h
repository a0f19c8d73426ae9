#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/world/DataProxy.h"
#include "foundation/world/GameData.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/world/PlayerDataUpdateEventParameter.h"

namespace Kestrix::BaseGame {

class GameConfigCollection;
class IPlayerDataObserver;
class IPlayerDataSaver;
class IRandom;
class PlayerProfileDTO;
class WakeClient;

// The proxies of one player, in the factory's key order. Rebuilt at every login.
class PlayerData {
 public:
  using GameDataMap = OrderedMap<std::string, std::shared_ptr<GameData>>;

  static constexpr const char* DEFAULT_PROFILE_NAME = "Default";

  // Creates the proxies through PlayerDataFactory::Instance(); throws
  // std::logic_error without a factory and whatever the factory throws.
  explicit PlayerData(std::shared_ptr<GameConfigCollection> gameConfigCollection);
  ~PlayerData();
  // Proxies point back at their owner, so the player data stays where it is.
  PlayerData(const PlayerData&) = delete;
  PlayerData& operator=(const PlayerData&) = delete;

  void CreateDataProxies();

  // Local saves: assign, post-load, then migration.
  void Load(const GameDataMap& gameDataList, const std::string& profileId, const std::shared_ptr<IRandom>& random,
            const std::shared_ptr<WakeClient>& wakeClient);
  // Login: assign and post-load; no migration. A null profile or map assigns nothing.
  void LoadFromPlayerProfileDTO(const std::string& profileId, const std::shared_ptr<PlayerProfileDTO>& profileDTO);

  void PreLoad();
  void PostLoad();
  void DoMigration(const std::shared_ptr<IRandom>& random, const std::shared_ptr<WakeClient>& wakeClient);

  // Hands every proxy's record to the saver, in key order; nothing without a saver.
  void Save();
  std::shared_ptr<PlayerProfileDTO> SaveToPlayerProfileDTO() const;

  void OnNewPlayer(const std::string& profileId, const std::shared_ptr<IRandom>& randomGenerator, int64_t actionTime,
                   const std::shared_ptr<WakeClient>& wakeClient);

  void OnPlayerDataUpdated(const std::string& eventType, const PlayerDataUpdateEventParameter* eventParameter);
  void OnPlayerDataUpdated(const std::string& eventType);
  void OnPlayerDataUpdatedWithInt(const std::string& eventType, int32_t value);
  void OnPlayerDataUpdatedWithString(const std::string& eventType, Nullable<std::string> value);
  void OnPlayerDataUpdatedWithObject(const std::string& eventType, std::any value);

  // Null when the proxy under the key is of another class; throws
  // std::out_of_range for a key without a proxy.
  template <class T>
  std::shared_ptr<T> GetDataProxy(const std::string& dataType) const {
    return std::dynamic_pointer_cast<T>(FindProxy(dataType));
  }

  const std::string& ProfileId() const { return profileId; }
  void SetDataObserver(std::shared_ptr<IPlayerDataObserver> dataObserver) { observer = std::move(dataObserver); }
  void SetDataSaver(std::shared_ptr<IPlayerDataSaver> dataSaver) { saver = std::move(dataSaver); }

 private:
  void AssignGameDataList(const GameDataMap& gameDataList);
  void InitDataProxies();
  const std::shared_ptr<DataProxy>& FindProxy(const std::string& dataType) const;

  std::shared_ptr<GameConfigCollection> gameWorldConfigCollection;
  std::shared_ptr<IPlayerDataObserver> observer;
  std::shared_ptr<IPlayerDataSaver> saver;
  OrderedMap<std::string, std::shared_ptr<DataProxy>> dataProxies;
  std::string profileId;
};

}  // namespace Kestrix::BaseGame

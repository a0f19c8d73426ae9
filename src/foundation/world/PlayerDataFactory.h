#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kestrix::BaseGame {

class DataProxy;
class GameConfigCollection;
class IRandom;
class PlayerData;
class WakeClient;

// The game's factory of player-data proxies, one per key.
class PlayerDataFactory {
 public:
  virtual ~PlayerDataFactory() = default;

  // Null until the game installs its factory.
  static std::shared_ptr<PlayerDataFactory> Instance();
  // Atomic, so a reader sees either the old or the new factory.
  static void SetInstance(std::shared_ptr<PlayerDataFactory> factory);

  // The proxy keys, in the order the player data keeps them.
  virtual std::vector<std::string> GetProxyTypes() = 0;
  // A new proxy holding a fresh record; throws InvalidPlayerDataProxyTypeException
  // for a key the factory does not know.
  virtual std::shared_ptr<DataProxy> CreateProxy(const std::string& type) = 0;
  virtual void InitNewPlayerData(const std::string& profileId, PlayerData& playerData,
                                 const std::shared_ptr<GameConfigCollection>& gameConfigCollection,
                                 const std::shared_ptr<IRandom>& randomGenerator, int64_t actionTime,
                                 const std::shared_ptr<WakeClient>& wakeClient) = 0;

 private:
  static std::atomic<std::shared_ptr<PlayerDataFactory>> s_Instance;
};

}  // namespace Kestrix::BaseGame

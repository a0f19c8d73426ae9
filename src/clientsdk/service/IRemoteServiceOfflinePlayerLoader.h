#pragma once
#include <memory>
#include <string>

namespace Kestrix::BaseGame {
class IRandom;
class PlayerData;
class WakeClient;
}  // namespace Kestrix::BaseGame

namespace Kestrix::ClientSDK {

// Loads the local saves into a player for the offline start.
class IRemoteServiceOfflinePlayerLoader {
 public:
  virtual ~IRemoteServiceOfflinePlayerLoader() = default;
  virtual void LoadOfflinePlayerData(std::shared_ptr<Kestrix::BaseGame::PlayerData>& playerData,
                                     const std::string& profileId,
                                     const std::shared_ptr<Kestrix::BaseGame::IRandom>& random,
                                     const std::shared_ptr<Kestrix::BaseGame::WakeClient>& wakeClient) = 0;
};

}  // namespace Kestrix::ClientSDK

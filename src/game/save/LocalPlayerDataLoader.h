#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "clientsdk/service/IRemoteServiceOfflinePlayerLoader.h"

namespace Kestrix::BaseGame {
class IRandom;
class PlayerData;
class WakeClient;
}  // namespace Kestrix::BaseGame

namespace LnF::Game {

// The offline start's player loader: reads the local mirror back.
class LocalPlayerDataLoader : public Kestrix::ClientSDK::IRemoteServiceOfflinePlayerLoader {
 public:
  // The persistent data folder + "/Save/"; throws std::runtime_error while that folder is unset.
  static std::filesystem::path SavePath();

  // Proxies without a file keep their new records. Throws std::runtime_error
  // when an existing file cannot be read, std::invalid_argument for no player data.
  void LoadOfflinePlayerData(std::shared_ptr<Kestrix::BaseGame::PlayerData>& playerData, const std::string& profileId,
                             const std::shared_ptr<Kestrix::BaseGame::IRandom>& random,
                             const std::shared_ptr<Kestrix::BaseGame::WakeClient>& wakeClient) override;
};

}  // namespace LnF::Game

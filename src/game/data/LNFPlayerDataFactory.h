#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/OrderedMap.h"
#include "foundation/world/PlayerDataFactory.h"

namespace LnF::Game::Data {

// The game's proxies by key, and the set-up of a new player.
class LNFPlayerDataFactory : public Kestrix::BaseGame::PlayerDataFactory {
 public:
  using ProxyCreator = std::function<std::shared_ptr<Kestrix::BaseGame::DataProxy>()>;

  LNFPlayerDataFactory();

  // "PlayerSave", "PlayerProgression", "PlayerAlbum", "IapSubscription", "PlayerItem".
  std::vector<std::string> GetProxyTypes() override;
  // Throws InvalidPlayerDataProxyTypeException for a key without a creator.
  std::shared_ptr<Kestrix::BaseGame::DataProxy> CreateProxy(const std::string& type) override;
  // Adds or replaces the creator of a key.
  void RegisterProxy(const std::string& type, ProxyCreator creator);

  // Puts the player at the first key command of season 1, episode 1 with a
  // full day's energy, then saves. Checks the configurations first, so a
  // failure (BaseActionException PlayerNewProfileFailed) changes nothing.
  void InitNewPlayerData(const std::string& profileId, Kestrix::BaseGame::PlayerData& playerData,
                         const std::shared_ptr<Kestrix::BaseGame::GameConfigCollection>& gameConfigCollection,
                         const std::shared_ptr<Kestrix::BaseGame::IRandom>& randomGenerator, int64_t actionTime,
                         const std::shared_ptr<Kestrix::BaseGame::WakeClient>& wakeClient) override;

 private:
  Kestrix::BaseGame::OrderedMap<std::string, ProxyCreator> m_Creators;
};

}  // namespace LnF::Game::Data

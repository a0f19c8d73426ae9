#pragma once
// The scene singleton over the logged-in player's data: energy for the
// energy display, the (instant) local load chain, and the chapter switch.
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/util/events/LockFreeHandlerList.h"
#include "foundation/util/singletons/Singleton.h"
#include "game/shell/IPlayerShellHost.h"

namespace Kestrix::BaseGame {
class PlayerData;
}
namespace LnF::Game::Data {
class PlayerSaveProxy;
}

namespace Lanternfall {

class Player : public Framework::Utils::Singleton<Player> {
 public:
  using LoadedCallback = std::function<void()>;
  using RetryCallback = std::function<void()>;
  using LoadErrorCallback = std::function<void(RetryCallback retry)>;

  static void SetHost(std::shared_ptr<IPlayerShellHost> host);
  static const std::shared_ptr<IPlayerShellHost>& Host();

  // Null before the first login.
  std::shared_ptr<Kestrix::BaseGame::GameWorld> GameWorld() const;
  std::shared_ptr<Kestrix::BaseGame::PlayerData> PlayerData() const;
  std::shared_ptr<LnF::Game::Data::PlayerSaveProxy> PlayerSave() const;
  // Need a logged-in player: throw std::logic_error before there is one.
  int64_t currentDailyEnergy() const;
  int64_t currentBonusEnergy() const;
  bool isLoaded() const { return m_isLoaded; }

  // Completes within the call: the player data itself comes from the login.
  void LoadLocal(LoadedCallback onLoaded, LoadErrorCallback onError);
  void GetSave();
  void GetSaveAction();
  void OnSaveGet();
  void OnPlayerLoaded();
  void UnloadPlayer();
  void OnProgressionPosted();
  // After a chapter switch: the episode of the active story's season.
  void EpisodeLoading(int episode);

  // Raised by the energy display's owners; any thread may add or remove.
  Framework::Utils::LockFreeHandlerList<> onEnergyUpdated;

 protected:
  void OnAwake() override;

 private:
  LoadedCallback m_OnPlayerLoaded;
  LoadErrorCallback m_OnPlayerLoadError;
  std::function<void(bool)> m_OnProgressionPosted;
  bool m_isLoaded = false;
};

}  // namespace Lanternfall

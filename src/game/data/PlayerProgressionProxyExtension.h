#pragma once
#include <memory>

#include "foundation/world/PlayerData.h"
#include "game/data/PlayerProgressionProxy.h"

namespace LnF::Game::Data {

struct PlayerProgressionProxyExtension {
  // The proxy under "PlayerProgression"; null when it is of another class.
  static std::shared_ptr<PlayerProgressionProxy> GetPlayerProgression(const Kestrix::BaseGame::PlayerData& playerData) {
    return playerData.GetDataProxy<PlayerProgressionProxy>(PlayerProgressionProxy::DefaultProxyTypeKey);
  }
};

}  // namespace LnF::Game::Data

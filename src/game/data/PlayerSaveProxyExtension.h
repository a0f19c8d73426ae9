#pragma once
#include <memory>

#include "foundation/world/PlayerData.h"
#include "game/data/PlayerSaveProxy.h"

namespace LnF::Game::Data {

struct PlayerSaveProxyExtension {
  // The proxy under "PlayerSave"; null when it is of another class.
  static std::shared_ptr<PlayerSaveProxy> GetPlayerSave(const Kestrix::BaseGame::PlayerData& playerData) {
    return playerData.GetDataProxy<PlayerSaveProxy>(PlayerSaveProxy::DefaultProxyTypeKey);
  }
};

}  // namespace LnF::Game::Data

#pragma once
#include <memory>

#include "foundation/world/PlayerData.h"
#include "game/data/PlayerItemProxy.h"

namespace LnF::Game::Data {

struct PlayerItemProxyExtension {
  // The proxy under "PlayerItem"; null when it is of another class.
  static std::shared_ptr<PlayerItemProxy> GetPlayerItem(const Kestrix::BaseGame::PlayerData& playerData) {
    return playerData.GetDataProxy<PlayerItemProxy>(PlayerItemProxy::DefaultProxyTypeKey);
  }
};

}  // namespace LnF::Game::Data

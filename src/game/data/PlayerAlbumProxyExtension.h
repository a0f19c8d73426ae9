#pragma once
#include <memory>

#include "foundation/world/PlayerData.h"
#include "game/data/PlayerAlbumProxy.h"

namespace LnF::Game::Data {

struct PlayerAlbumProxyExtension {
  // The proxy under "PlayerAlbum"; null when it is of another class.
  static std::shared_ptr<PlayerAlbumProxy> GetPlayerAlbum(const Kestrix::BaseGame::PlayerData& playerData) {
    return playerData.GetDataProxy<PlayerAlbumProxy>(PlayerAlbumProxy::DefaultProxyTypeKey);
  }
};

}  // namespace LnF::Game::Data

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/world/DataProxy.h"
#include "game/data/PlayerAlbum.h"

namespace LnF::Game::Data {

// Typed access to the album; queries answer a new record's values while the
// proxy holds none.
class PlayerAlbumProxy : public Kestrix::BaseGame::DataProxy {
 public:
  static constexpr const char* DefaultProxyTypeKey = "PlayerAlbum";
  using SceneList = Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>>;

  // Keeps a PlayerAlbum; a record of another class leaves the proxy without one.
  void AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> gameData) override;
  std::shared_ptr<Kestrix::BaseGame::GameData> GetGameData() const override { return playerAlbum; }

  // The record itself, for the handlers that change it.
  const std::shared_ptr<PlayerAlbum>& Writer() const { return playerAlbum; }

  const SceneList& unlockedSecretScene() const;
  int32_t getUnlockedSecretSceneAmount() const;
  int32_t inviteFriendsCount() const { return playerAlbum ? playerAlbum->inviteFriendsCount : 0; }
  bool BeInvited() const { return playerAlbum && playerAlbum->beInvited; }

 private:
  std::shared_ptr<PlayerAlbum> playerAlbum = std::make_shared<PlayerAlbum>();
};

}  // namespace LnF::Game::Data

/*
 * Answers album queries from the held record, or with fallback values when AssignGameData has left
 * none.
 */
#include "game/data/PlayerAlbumProxy.h"

namespace LnF::Game::Data {

void PlayerAlbumProxy::AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> gameData) {
  playerAlbum = std::dynamic_pointer_cast<PlayerAlbum>(std::move(gameData));
}

const PlayerAlbumProxy::SceneList& PlayerAlbumProxy::unlockedSecretScene() const {
  // Static because a reference to it is returned and must outlive the call.
  static const SceneList none;
  return playerAlbum ? playerAlbum->unlockedSecretScene : none;
}

int32_t PlayerAlbumProxy::getUnlockedSecretSceneAmount() const {
  const auto& scenes = unlockedSecretScene();
  return scenes ? static_cast<int32_t>(scenes->size()) : 0;
}

}  // namespace LnF::Game::Data

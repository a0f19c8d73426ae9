/*
 * Adds one list of scene records to the common configuration base.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "game/config/SecretScene.h"

namespace LnF::Game::Config {

// Configuration "Album". The album's secret scenes.
class AlbumConfig : public Kestrix::BaseGame::GameConfigBase {
 public:
  // Starts as an empty list, but Nullable also allows none, so check before iterating.
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<SecretScene>>> secretScenes =
      std::vector<std::shared_ptr<SecretScene>>{};
};

}  // namespace LnF::Game::Config

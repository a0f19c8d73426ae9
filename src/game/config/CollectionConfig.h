#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "game/config/CollectionReward.h"

namespace LnF::Game::Config {

// Configuration "Collection". Rewards for numbers of collected items.
class CollectionConfig : public Kestrix::BaseGame::GameConfigBase {
 public:
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<CollectionReward>>> rewards =
      std::vector<std::shared_ptr<CollectionReward>>{};
};

}  // namespace LnF::Game::Config

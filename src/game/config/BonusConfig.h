/*
 * Adds one list of bonus groups to the configuration base and carries the IGameConfigServerOnly
 * marker as a second base.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "foundation/config/IGameConfigServerOnly.h"
#include "game/config/BonusGroup.h"

namespace LnF::Game::Config {

// Configuration "Bonus". Kept and signed, never cached locally.
class BonusConfig : public Kestrix::BaseGame::GameConfigBase,
                   public Kestrix::BaseGame::IGameConfigServerOnly {
 public:
  // Empty by default, which is distinct from none; a reader has to handle both.
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<BonusGroup>>> groups =
      std::vector<std::shared_ptr<BonusGroup>>{};
};

}  // namespace LnF::Game::Config

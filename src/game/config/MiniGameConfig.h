#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "game/config/MiniGameCard.h"

namespace LnF::Game::Config {

// Configuration "MiniGame". A claim may name at most cardCount - bitchCount cards.
class MiniGameConfig : public Kestrix::BaseGame::GameConfigBase {
 public:
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<MiniGameCard>>> miniGameCards =
      std::vector<std::shared_ptr<MiniGameCard>>{};
  int32_t miniGameAdsEnergyAmount = 30;
  int32_t miniGameResetHourUTC = 0;
  int32_t cardCount = 5;
  int32_t bitchCount = 1;

  // The first card with that id (ordinal comparison); card is nullptr when none.
  bool TryGetMiniGameCard(const std::string& id, std::shared_ptr<MiniGameCard>& card) const;
};

}  // namespace LnF::Game::Config

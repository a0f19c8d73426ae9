#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "foundation/base/OrderedMap.h"

namespace LnF::Game::Config {

// Configuration "Player". Energy, refill and reward rules.
class PlayerConfig : public Kestrix::BaseGame::GameConfigBase {
 public:
  int32_t startEnergy = 0;
  int32_t maxDailyEnergy = 300;
  int32_t shareEnergy = 50;
  int32_t shareGachaTimes = 3;
  // Reward type (decimal text) to amount; not read by the client's rules.
  Kestrix::BaseGame::Nullable<Kestrix::BaseGame::OrderedMap<std::string, int32_t>> inputReferralCodeReward =
      Kestrix::BaseGame::OrderedMap<std::string, int32_t>{};
  int32_t oneTimeFreeEnergy = 5000;
  int32_t adsEnergyAmount = 10;
  int32_t dailyEnergyRefillHourUTC = 0;
  int32_t shareEnergyRefillHourUTC = 0;
  int32_t dailyShareGachaRefillHourUTC = 0;
  int32_t adsEnergyCdSeconds = 14400;
  int32_t dialogueCost = 10;
  int32_t unlockBuyGachaEpisodeNumber = 12;
  int32_t buyGachaEnergy = 100;
};

}  // namespace LnF::Game::Config

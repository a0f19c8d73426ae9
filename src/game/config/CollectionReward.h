#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {

// A reward for a number of collected items.
class CollectionReward : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t achievementID = 0;
  int32_t collectItemAmount = 0;
  int32_t unlockRewardType = 0;
  int32_t unlockRewardAmt = 0;
};

}  // namespace LnF::Game::Config

/*
 * Plain record of whole numbers, all zero until filled in; ItemConfig holds the entries, and the
 * registration binds each member to its key.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {

// A collectible item.
class Item : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t itemId = 0;
  int32_t itemType = 0;
  int32_t pieceAmount = 0;
  int32_t rewardType = 0;
  int32_t rewardAmount = 0;
  int32_t unlockType = 0;
};

}  // namespace LnF::Game::Config

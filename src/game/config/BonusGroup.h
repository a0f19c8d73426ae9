/*
 * Holds a group's id, its entries and two stored weights.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/config/BonusItem.h"

namespace LnF::Game::Config {

// A weighted group of a bonus table.
class BonusGroup : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t groupId = 0;
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<BonusItem>>> bonusItems =
      std::vector<std::shared_ptr<BonusItem>>{};
  int32_t weight = 0;
  // A plain stored number: nothing in this class recomputes it when bonusItems or their weights
  // change.
  int32_t totalWeight = 0;
};

}  // namespace LnF::Game::Config

#pragma once
#include <cstdint>

#include "game/data/PlayerSave.h"

namespace LnF::ReplayActions {

// How a cost in energy is paid: affordable when basic plus bonus energy reach
// it, taken from the basic energy first and the rest from the bonus energy.
class EnergySpending final {
 public:
  static bool CanAfford(const LnF::Game::Data::PlayerSave& save, int64_t cost);
  // The caller has checked CanAfford.
  static void Spend(LnF::Game::Data::PlayerSave& save, int64_t cost);
};

}  // namespace LnF::ReplayActions

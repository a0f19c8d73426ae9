#include "game/replayactions/energy/EnergySpending.h"

namespace LnF::ReplayActions {

bool EnergySpending::CanAfford(const LnF::Game::Data::PlayerSave& save, int64_t cost) {
  // Widened: two large saved energies must not wrap around into "poor".
  return static_cast<__int128>(save.currentEnergy) + save.currentBonusEnergy >= cost;
}

void EnergySpending::Spend(LnF::Game::Data::PlayerSave& save, int64_t cost) {
  if (save.currentEnergy >= cost) {
    save.currentEnergy -= cost;
    return;
  }
  save.currentBonusEnergy -= cost - save.currentEnergy;
  save.currentEnergy = 0;
}

}  // namespace LnF::ReplayActions

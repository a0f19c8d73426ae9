// Paying energy: basic first, then bonus.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/data/PlayerSave.h"
#include "game/replayactions/energy/EnergySpending.h"

using LnF::Game::Data::PlayerSave;
using LnF::ReplayActions::EnergySpending;

// Runs a table of balances and costs through CanAfford and then Spend, with a fresh save for each
// row, and compares both energy fields with the amounts expected afterwards.
TEST(EnergySpendingTest, BasicFirstThenBonus) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    const char* name;
    int64_t basic, bonus, cost;
    bool affordable;
    int64_t basicAfter, bonusAfter;
  } cases[] = {
      {"basic covers it", 30, 5, 10, true, 20, 5},
      {"basic exactly", 10, 0, 10, true, 0, 0},
      {"bonus pays the rest", 3, 20, 10, true, 0, 13},
      {"bonus alone", 0, 10, 10, true, 0, 0},
      {"one short", 4, 5, 10, false, 4, 5},
      {"free step with nothing", 0, 0, 0, true, 0, 0},
      // Saved energies this large must not wrap around into "too poor".
      {"huge energies", kMax, kMax, 10, true, kMax - 10, kMax},
  };
  for (const auto& c : cases) {
    PlayerSave save;
    save.currentEnergy = c.basic;
    save.currentBonusEnergy = c.bonus;
    EXPECT_EQ(EnergySpending::CanAfford(save, c.cost), c.affordable) << c.name;
    // Spend runs only for rows the table marks as affordable, so the last two numbers of the "one
    // short" row, 4 and 5, are there for the reader and are not compared with the save.
    if (!c.affordable) continue;
    EnergySpending::Spend(save, c.cost);
    EXPECT_EQ(save.currentEnergy, c.basicAfter) << c.name;
    EXPECT_EQ(save.currentBonusEnergy, c.bonusAfter) << c.name;
  }
}

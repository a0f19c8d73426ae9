#pragma once
#include <cstdint>
#include <string>

#include "foundation/world/GameData.h"
#include "foundation/base/OrderedMap.h"

namespace LnF::Game::Data {

// Energies, timers and small named records (key "PlayerSave").
class PlayerSave : public Kestrix::BaseGame::GameData {
 public:
  int64_t currentEnergy = 0;
  int64_t currentBonusEnergy = 0;
  int64_t nextUpdateDailyEnergy = 0;
  int64_t nextUpdateShareEnergy = 0;
  int64_t nextUpdateAdEnergy = 0;
  int64_t nextUpdateMiniGameEnergy = 0;
  bool freeEnergyBought = false;
  // Key id to count; written with decimal keys so the keys survive a login.
  Kestrix::BaseGame::Nullable<Kestrix::BaseGame::OrderedMap<int32_t, int32_t>> secretSceneKeys =
      Kestrix::BaseGame::OrderedMap<int32_t, int32_t>{};
  // Bundle id to the Unix seconds of its first opening.
  Kestrix::BaseGame::Nullable<Kestrix::BaseGame::OrderedMap<std::string, int64_t>> earlybirdBundles =
      Kestrix::BaseGame::OrderedMap<std::string, int64_t>{};
  Kestrix::BaseGame::Nullable<Kestrix::BaseGame::OrderedMap<std::string, Kestrix::BaseGame::Nullable<std::string>>>
      records = Kestrix::BaseGame::OrderedMap<std::string, Kestrix::BaseGame::Nullable<std::string>>{};
};

}  // namespace LnF::Game::Data

#pragma once
#include "game/replayactionhandlers/ItemHandlerBase.h"

namespace LnF::ReplayActionHandlers {

// Item 2: basic energy, above the daily ceiling if need be.
class EnergyFreeHandler final : public ItemHandlerBase {
 public:
  void Claim(Kestrix::BaseGame::PlayerData& playerData, int32_t itemId, int32_t amount) override;

 protected:
  int64_t Current(Kestrix::BaseGame::PlayerData& playerData) override;
};

}  // namespace LnF::ReplayActionHandlers

#pragma once
#include <cstdint>

namespace LnF::ReplayActionHandlers {

// Item ids of player-message items and rewards.
struct ItemIdConst {
  static constexpr int32_t EnergyIAP = 0;             // bonus energy
  static constexpr int32_t SecretSceneCommonKey = 1;  // secret-scene key of key id 1
  static constexpr int32_t EnergyFree = 2;            // basic energy
  static constexpr int32_t Gacha = 3;                 // gacha draws
  static constexpr int32_t ReferGacha = 4;            // no handler: a claim is refused
  static constexpr int32_t InviteCode = 100;          // invited friends
};

}  // namespace LnF::ReplayActionHandlers

#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// These share the numbers of the first shop codes, not the tournament range start;
// only the action that produced a code tells them apart.
enum class TournamentExceptionCode : int32_t {
  Unkonwn = 0x18001,
  CanntGetPlayerData = 0x18002,
  AlreadyGotReward = 0x18003,
};

}  // namespace Kestrix::BaseGame

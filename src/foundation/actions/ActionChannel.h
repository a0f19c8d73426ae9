#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// The queue an action travels on. Value 1 has three names; its text form is
// "OrderPlayer" (the name the halving search over the members finds).
enum class ActionChannel : int32_t {
  None = 0,
  PlayerAsyncReplay = 1,
  OrderPlayer = 1,
  PlayerProgression = 1,
  Player = 2,
  Social = 3,
  Matchmaking = 4,
  Clan = 5,
  Search = 6,
  Friend = 7,
  Max = 8,
};

}  // namespace Kestrix::BaseGame

/*
 * Numbers the target services; TargetServiceAttribute starts at NoSet, which is zero.
 */
#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

enum class TargetServiceEnum : int32_t {
  NoSet = 0,
  Player = 1,
  Matchmaking = 2,
  Clan = 3,
  Redirect = 4,
  Search = 5,
};

}  // namespace Kestrix::BaseGame

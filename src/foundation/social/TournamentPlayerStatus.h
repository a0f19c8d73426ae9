/*
 * One player's standing in a tournament: who it is, index, score and reward flag. Numbers start at
 * 0, strings at null.
 */
#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// Travels as "TournamentStatus".
class TournamentPlayerStatus : public SerializableDataBase {
 public:
  Nullable<std::string> ProfileId;
  Nullable<std::string> Name;
  int32_t Index = 0;
  int32_t Score = 0;
  bool HasGotReward = false;
};

}  // namespace Kestrix::BaseGame

/*
 * Action with the same two optional ids as JoinTournament, both none until set.
 */
#pragma once
#include <string>

#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class QueryTournamentStatus : public BaseAction {
 public:
  Nullable<std::string> TournamentId;
  Nullable<std::string> EventId;
};

}  // namespace Kestrix::BaseGame

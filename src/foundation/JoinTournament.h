/*
 * Action that names a tournament and an event by optional ids, both none until set.
 */
#pragma once
#include <string>

#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class JoinTournament : public BaseAction {
 public:
  Nullable<std::string> TournamentId;
  Nullable<std::string> EventId;
};

}  // namespace Kestrix::BaseGame

/*
 * Names a tournament and an event to ask about; both ids start null.
 */
#pragma once
#include <string>

#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class QueryTournamentStatus : public BaseAction {
 public:
  Nullable<std::string> TournamentId;
  Nullable<std::string> EventId;
};

}  // namespace Kestrix::BaseGame

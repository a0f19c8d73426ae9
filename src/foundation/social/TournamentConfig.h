#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/schedule/EventActivity.h"
#include "foundation/social/TournamentEventConfig.h"

namespace Kestrix::BaseGame {

// A tournament and its schedule (the inherited activity span).
class TournamentConfig : public EventActivity {
 public:
  Nullable<std::string> Id;
  Nullable<std::string> Name;
  Nullable<std::string> Type;
  Nullable<std::vector<std::shared_ptr<TournamentEventConfig>>> EventList;
};

}  // namespace Kestrix::BaseGame

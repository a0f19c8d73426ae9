/*
 * Asks for live events by id; the list and its entries may each be none.
 */
#pragma once
#include <string>
#include <vector>

#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class PullLiveEventById : public BaseAction {
 public:
  Nullable<std::vector<Nullable<std::string>>> Ids;
};

}  // namespace Kestrix::BaseGame

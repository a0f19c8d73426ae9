#pragma once
#include <cstdint>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// The reward for the size of the collection.
class ClaimCollectionRewardByAmount : public Kestrix::BaseGame::ReplayAction {
 public:
  int32_t achievementID = 0;  // "achievementID"
};

}  // namespace LnF::ReplayActions

#pragma once
#include <cstdint>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// The reward for holding all pieces of an item.
class ClaimCollectionRewardByItem : public Kestrix::BaseGame::ReplayAction {
 public:
  int32_t itemId = 0;  // "itemId"
};

}  // namespace LnF::ReplayActions

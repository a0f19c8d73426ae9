#pragma once
#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// ClaimCollectionRewardByAmount: Grants a reward once collected items plus unlocked secret scenes reach its amount.
class ClaimCollectionRewardByAmountHandle final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActions

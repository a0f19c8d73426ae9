#pragma once
#include "foundation/BaseHandlerContext.h"
#include "foundation/ReplayAction.h"

namespace LnF::ReplayActions {

// ClaimCollectionRewardByAmount: Grants a reward once collected items plus unlocked secret scenes reach its amount.
class ClaimCollectionRewardByAmountHandle final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActions

#pragma once
#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// ClaimCollectionRewardByItem: Grants an item's reward once all its pieces are owned; the pieces stay.
class ClaimCollectionRewardByItemHandle final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActions

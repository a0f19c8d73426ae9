#pragma once
#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// ClaimAdEnergy: Adds the video energy and starts the cool-down.
class ClaimAdEnergyHandle final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActions

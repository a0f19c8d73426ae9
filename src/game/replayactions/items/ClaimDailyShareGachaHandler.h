#pragma once
#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// ClaimDailyShareGacha: Adds the daily share draws; due again at the next refill hour.
class ClaimDailyShareGachaHandler final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActions

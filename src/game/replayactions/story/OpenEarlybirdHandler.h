#pragma once
#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// OpenEarlybird: Records the first opening of the configured early-bird bundle; never refuses and does not save.
class OpenEarlybirdHandler final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActions

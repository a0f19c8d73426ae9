#pragma once
#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// EnsureCollection: Marks the listed items whose pieces are complete as collected; refuses nothing.
class EnsureCollectionHandler final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActions

#pragma once
#include "foundation/actions/ReplayAction.h"

namespace Kestrix::BaseGame {

// Replayed by the server only: no local pre-handler.
class SaveCheckPoint : public ReplayAction {};

}  // namespace Kestrix::BaseGame

#pragma once
#include "foundation/ReplayAction.h"

namespace Kestrix::BaseGame {

// Replayed by the server only: no local pre-handler.
class SaveCheckPoint : public ReplayAction {};

}  // namespace Kestrix::BaseGame

#pragma once
#include "foundation/actions/ActorAction.h"

namespace Kestrix::BaseGame {

// Keeps the session alive (channel Player).
class HeartBeat : public ActorAction {};

}  // namespace Kestrix::BaseGame

#pragma once
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

// The logout action (PlayerAsyncReplay channel, no local pre-handler).
class LogoutRequest : public BaseAction {};

}  // namespace Kestrix::BaseGame

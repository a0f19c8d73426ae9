#pragma once
#include "foundation/actions/ActionResponse.h"

namespace Kestrix::BaseGame {

// Not registered of its own: it travels in the form of ActionResponse.
class GameActionResponse : public ActionResponse {};

}  // namespace Kestrix::BaseGame

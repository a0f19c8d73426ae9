/*
 * Actor action that adds no fields; its JSON still carries the inherited protocol_version.
 */
#pragma once
#include "foundation/actions/ActorAction.h"

namespace Kestrix::BaseGame {

class GetFriends : public ActorAction {};

}  // namespace Kestrix::BaseGame

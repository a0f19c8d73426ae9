/*
 * An ActorAction subclass that adds no members, so it has no parameters of its own.
 */
#pragma once
#include "foundation/ActorAction.h"

namespace Kestrix::BaseGame {

class GetFriends : public ActorAction {};

}  // namespace Kestrix::BaseGame

/*
 * An ActorAction subclass that adds no parameters of its own.
 */
#pragma once
#include "foundation/ActorAction.h"

namespace Kestrix::BaseGame {

class InviteFriendsFromSocial : public ActorAction {};

}  // namespace Kestrix::BaseGame

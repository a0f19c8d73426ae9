/*
 * Adds no fields; its JSON has just the name and the inherited protocol_version.
 */
#pragma once
#include "foundation/actions/ActorAction.h"

namespace Kestrix::BaseGame {

class InviteFriendsFromSocial : public ActorAction {};

}  // namespace Kestrix::BaseGame

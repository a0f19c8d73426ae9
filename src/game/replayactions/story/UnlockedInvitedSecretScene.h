#pragma once
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// Unlocks the album's invitation scenes the player's invited friends have earned.
class UnlockedInvitedSecretScene : public Kestrix::BaseGame::ReplayAction {};

}  // namespace LnF::ReplayActions

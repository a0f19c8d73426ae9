#pragma once
#include "foundation/actions/ActorAction.h"

namespace LnF::Actions {

// Asks whether the player was invited; answered by AlbumInvitedData.
class GetAlbumInvitedData : public Kestrix::BaseGame::ActorAction {};

}  // namespace LnF::Actions

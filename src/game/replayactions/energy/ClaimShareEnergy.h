#pragma once
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// The weekly energy for sharing from the album.
class ClaimShareEnergy : public Kestrix::BaseGame::ReplayAction {};

}  // namespace LnF::ReplayActions

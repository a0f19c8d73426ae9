#pragma once
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// Tops the basic energy up to the daily ceiling once the refill time has come.
class RefillDailyEnergy : public Kestrix::BaseGame::ReplayAction {};

}  // namespace LnF::ReplayActions

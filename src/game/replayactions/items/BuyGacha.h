#pragma once
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// One gacha draw bought with energy.
class BuyGacha : public Kestrix::BaseGame::ReplayAction {};

}  // namespace LnF::ReplayActions

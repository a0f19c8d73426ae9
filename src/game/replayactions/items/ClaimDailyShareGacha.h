#pragma once
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// The daily gacha draws for sharing.
class ClaimDailyShareGacha : public Kestrix::BaseGame::ReplayAction {};

}  // namespace LnF::ReplayActions

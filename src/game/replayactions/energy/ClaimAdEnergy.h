#pragma once
#include <string>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// Energy for one rewarded video, on a cool-down.
class ClaimAdEnergy : public Kestrix::BaseGame::ReplayAction {
 public:
  Kestrix::BaseGame::Nullable<std::string> Behaviour;  // "behaviour"; the client leaves it none
};

}  // namespace LnF::ReplayActions

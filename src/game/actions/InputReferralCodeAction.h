#pragma once
#include <string>

#include "foundation/actions/ActorAction.h"

namespace LnF::Actions {

// Enters somebody else's referral code; answered by InputReferralCodeResult.
class InputReferralCodeAction : public Kestrix::BaseGame::ActorAction {
 public:
  Kestrix::BaseGame::Nullable<std::string> Code;  // "code"
};

}  // namespace LnF::Actions

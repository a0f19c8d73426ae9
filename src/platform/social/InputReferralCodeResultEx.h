#pragma once
#include <cstdint>
#include <memory>

#include "game/actions/InputReferralCodeResult.h"

namespace Lanternfall::Platform {

// The end of a code entry: status 0 the code was accepted, InvalidCode the
// server answered without accepting it, anything else the action's error code.
struct InputReferralCodeResultEx {
  static constexpr int32_t Accepted = 0;
  static constexpr int32_t InvalidCode = 1310724;  // 0x140004, the referral error of an invalid code

  int32_t status = Accepted;
  std::shared_ptr<LnF::Actions::InputReferralCodeResult> result;
};

}  // namespace Lanternfall::Platform

#pragma once
#include <cstdint>

#include "game/exceptions/CustomExceptionCodes.h"

namespace LnF::Game::Exceptions {

// Referral codes; reported by the server and the referral client, never raised by a handler.
enum class CEC_Referral : int32_t {
  Default = CustomExceptionCodes::ReferralCode,
  SelfReferralCode,
  BeenInvited,
  UnvalidCode,
};

}  // namespace LnF::Game::Exceptions

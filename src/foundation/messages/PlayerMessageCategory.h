#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// Messages travel with the category's member name as text.
enum class PlayerMessageCategory : int32_t {
  AttachableMessage = 0,
  IapRedeemMessage = 1,
  TournamentReward = 2,
  ReferralCode = 3,
  NotificationMessage = 4,
};

}  // namespace Kestrix::BaseGame

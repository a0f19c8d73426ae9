/*
 * Texts that tell the types of player messages apart.
 */
#pragma once

namespace Kestrix::BaseGame {

// Values of PlayerMessage::msgType.
struct PlayerMessageTypes {
  static constexpr const char* RedeemMail = "RedeemMail";
  // The similar category is named IapRedeemMessage, so type and category texts are not
  // interchangeable.
  static constexpr const char* IapRedeem = "IapRedeem";
  static constexpr const char* TournamentReward = "TournamentReward";
  static constexpr const char* ReferralCodeCounting = "ReferralCodeCounting";
  static constexpr const char* InputReferralCodeReward = "InputReferralCodeReward";
};

}  // namespace Kestrix::BaseGame

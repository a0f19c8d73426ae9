#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Platform {

// The game's custom analytics events, handed to the session keeper.
class PollexCommon {
 public:
  // "refercode" with "refer_code": the player's own code, fetched from the server.
  static void SendEventCustomReferralCode(const Kestrix::BaseGame::Nullable<std::string>& referralCode);
};

}  // namespace Lanternfall::Platform

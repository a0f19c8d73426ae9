#pragma once
#include <future>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Platform {

// The player's own referral code, as far as the title waits for it. The
// stand-in answers at once with the code known so far (none until the
// referral client fetches one).
class MyReferralCode {
 public:
  using Code = Kestrix::BaseGame::Nullable<std::string>;

  static std::shared_future<Code> InitReferralCode();
  static const Code& ReferralCode() { return referralCode(); }
  static void SetReferralCode(Code code) { referralCode() = std::move(code); }

 private:
  static Code& referralCode();
};

}  // namespace Lanternfall::Platform

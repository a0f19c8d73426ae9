#include "platform/social/MyReferralCode.h"

namespace Lanternfall::Platform {

MyReferralCode::Code& MyReferralCode::referralCode() {
  static Code code;
  return code;
}

std::shared_future<MyReferralCode::Code> MyReferralCode::InitReferralCode() {
  std::promise<Code> done;
  done.set_value(ReferralCode());
  return done.get_future().share();
}

}  // namespace Lanternfall::Platform

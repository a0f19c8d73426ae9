#pragma once
#include <future>
#include <memory>
#include <string>

#include "clientsdk/clients/ReferralCodeActionClient.h"
#include "platform/social/InputReferralCodeResultEx.h"

namespace Lanternfall::Platform {

class ReferralCodeClientExtensions {
 public:
  // Enters somebody else's code through the remote manager's action worker;
  // the client only names whose extension this is. Fails when the action
  // cannot be started (no worker).
  static std::shared_future<InputReferralCodeResultEx> InputReferralCode(
      const std::shared_ptr<Kestrix::ClientSDK::ReferralCodeActionClient>& client, const std::string& code);
};

}  // namespace Lanternfall::Platform

/*
 * Fixes the client type for the generic extension calls: adding builds the client on the service's
 * worker, and the getter returns null while none is registered.
 */
#pragma once
#include <memory>

#include "clientsdk/ActionClientExtension.h"
#include "clientsdk/ReferralCodeActionClient.h"

namespace Kestrix::ClientSDK {

struct ReferralCodeActionClientExtension {
  static void AddReferralCodeClient(RemoteService& remoteService) { ActionClientExtension::Add<ReferralCodeActionClient>(remoteService); }
  static std::shared_ptr<ReferralCodeActionClient> GetReferralCodeClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<ReferralCodeActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

/*
 * Fixes the client type of ActionClientExtension to ReferralCodeActionClient, so that callers add
 * the client to a RemoteService and look it up again without writing the template argument.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/ReferralCodeActionClient.h"

namespace Kestrix::ClientSDK {

struct ReferralCodeActionClientExtension {
  static void AddReferralCodeClient(RemoteService& remoteService) { ActionClientExtension::Add<ReferralCodeActionClient>(remoteService); }
  static std::shared_ptr<ReferralCodeActionClient> GetReferralCodeClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<ReferralCodeActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

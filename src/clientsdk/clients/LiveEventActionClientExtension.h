/*
 * Attaches the live event client to a RemoteService and looks it up again, forwarding to the
 * ActionClientExtension templates with the client type fixed.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/LiveEventActionClient.h"

namespace Kestrix::ClientSDK {

struct LiveEventActionClientExtension {
  static void AddLiveEventClient(RemoteService& remoteService) { ActionClientExtension::Add<LiveEventActionClient>(remoteService); }
  static std::shared_ptr<LiveEventActionClient> GetLiveEventClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<LiveEventActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

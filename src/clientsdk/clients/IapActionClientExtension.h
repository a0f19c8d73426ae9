/*
 * Attaches the purchase client to a RemoteService and looks it up again, by forwarding to the
 * ActionClientExtension templates with the client type filled in.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/IapActionClient.h"

namespace Kestrix::ClientSDK {

struct IapActionClientExtension {
  static void AddIapClient(RemoteService& remoteService) { ActionClientExtension::Add<IapActionClient>(remoteService); }
  static std::shared_ptr<IapActionClient> GetIapClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<IapActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

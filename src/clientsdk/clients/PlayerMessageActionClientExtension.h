/*
 * Fixes the client type of ActionClientExtension to PlayerMessageActionClient, so that callers add
 * the client to a RemoteService and look it up again without writing the template argument.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/PlayerMessageActionClient.h"

namespace Kestrix::ClientSDK {

struct PlayerMessageActionClientExtension {
  static void AddPlayerMessageClient(RemoteService& remoteService) { ActionClientExtension::Add<PlayerMessageActionClient>(remoteService); }
  static std::shared_ptr<PlayerMessageActionClient> GetPlayerMessageClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<PlayerMessageActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

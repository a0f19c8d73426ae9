/*
 * Fixes the client type of ActionClientExtension to WorldMessageActionClient, so that callers add
 * the client to a RemoteService and look it up again without writing the template argument.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/WorldMessageActionClient.h"

namespace Kestrix::ClientSDK {

struct WorldMessageActionClientExtension {
  static void AddWorldMessageClient(RemoteService& remoteService) { ActionClientExtension::Add<WorldMessageActionClient>(remoteService); }
  static std::shared_ptr<WorldMessageActionClient> GetWorldMessageClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<WorldMessageActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

/*
 * Typed shortcuts for the world message client: a second add keeps the client already registered,
 * and a lookup before the first add yields null.
 */
#pragma once
#include <memory>

#include "clientsdk/ActionClientExtension.h"
#include "clientsdk/WorldMessageActionClient.h"

namespace Kestrix::ClientSDK {

struct WorldMessageActionClientExtension {
  static void AddWorldMessageClient(RemoteService& remoteService) { ActionClientExtension::Add<WorldMessageActionClient>(remoteService); }
  static std::shared_ptr<WorldMessageActionClient> GetWorldMessageClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<WorldMessageActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

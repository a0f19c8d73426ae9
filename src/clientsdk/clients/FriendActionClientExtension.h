/*
 * Binds the generic add and get calls to the friend client; adding again keeps the existing client
 * together with the list it has cached.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/FriendActionClient.h"

namespace Kestrix::ClientSDK {

struct FriendActionClientExtension {
  static void AddFriendClient(RemoteService& remoteService) { ActionClientExtension::Add<FriendActionClient>(remoteService); }
  static std::shared_ptr<FriendActionClient> GetFriendClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<FriendActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

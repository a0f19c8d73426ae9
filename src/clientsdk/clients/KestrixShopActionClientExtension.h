/*
 * Attaches the shop client to a RemoteService and looks it up again, so callers need not name the
 * client type in the ActionClientExtension templates.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/KestrixShopActionClient.h"

namespace Kestrix::ClientSDK {

struct KestrixShopActionClientExtension {
  static void AddKestrixShopClient(RemoteService& remoteService) { ActionClientExtension::Add<KestrixShopActionClient>(remoteService); }
  static std::shared_ptr<KestrixShopActionClient> GetKestrixShopActionClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<KestrixShopActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

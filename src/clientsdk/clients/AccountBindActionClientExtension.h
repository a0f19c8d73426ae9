/*
 * Lets callers add and fetch the account binding client without spelling out the template; the
 * getter returns null while no such client is registered.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/AccountBindActionClient.h"

namespace Kestrix::ClientSDK {

struct AccountBindActionClientExtension {
  static void AddAccountBindClient(RemoteService& remoteService) { ActionClientExtension::Add<AccountBindActionClient>(remoteService); }
  static std::shared_ptr<AccountBindActionClient> GetAccountBindClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<AccountBindActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

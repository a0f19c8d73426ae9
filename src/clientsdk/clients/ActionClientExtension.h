#pragma once
#include <memory>
#include <utility>

#include "clientsdk/service/RemoteService.h"

namespace Kestrix::ClientSDK::ActionClientExtension {

// Creates the client on the service's worker and registers it; a client of the
// same class already registered is kept and the new one dropped.
template <class T, class... Args>
void Add(RemoteService& remoteService, Args&&... args) {
  remoteService.AddActionClient(std::make_shared<T>(remoteService.ActionWorker(), std::forward<Args>(args)...), true);
}

// Null when no client of the class is registered.
template <class T>
std::shared_ptr<T> Get(const RemoteService& remoteService) {
  return remoteService.GetActionClient<T>();
}

}  // namespace Kestrix::ClientSDK::ActionClientExtension

/*
 * Attaches the ping client to a RemoteService and looks it up again; unlike a client built from
 * the worker alone, it also needs a URL and an HTTP transport.
 */
#pragma once
#include <memory>
#include <string>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/PingActionClient.h"

namespace Kestrix::ClientSDK {

struct PingActionClientExtension {
  static void AddPingClient(RemoteService& remoteService, const std::string& url,
                            std::shared_ptr<IRemoteActionHttp> httpClient) {
    ActionClientExtension::Add<PingActionClient>(remoteService, url, std::move(httpClient));
  }
  static std::shared_ptr<PingActionClient> GetPingClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<PingActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

/*
 * Binds the generic add and get calls to the heartbeat client; adding again keeps the registered
 * one, so its statistics and next send time are not reset.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/HeartBeatActionClient.h"

namespace Kestrix::ClientSDK {

struct HeartBeatActionClientExtension {
  static void AddHeartBeatClient(RemoteService& remoteService) { ActionClientExtension::Add<HeartBeatActionClient>(remoteService); }
  static std::shared_ptr<HeartBeatActionClient> GetHeartBeatClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<HeartBeatActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

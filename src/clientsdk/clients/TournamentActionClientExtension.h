/*
 * Fixes the client type of ActionClientExtension to TournamentActionClient, so that callers add
 * the client to a RemoteService and look it up again without writing the template argument.
 */
#pragma once
#include <memory>

#include "clientsdk/clients/ActionClientExtension.h"
#include "clientsdk/clients/TournamentActionClient.h"

namespace Kestrix::ClientSDK {

struct TournamentActionClientExtension {
  static void AddTournamentClient(RemoteService& remoteService) { ActionClientExtension::Add<TournamentActionClient>(remoteService); }
  static std::shared_ptr<TournamentActionClient> GetTournamentActionClient(const RemoteService& remoteService) {
    return ActionClientExtension::Get<TournamentActionClient>(remoteService);
  }
};

}  // namespace Kestrix::ClientSDK

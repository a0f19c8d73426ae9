#pragma once
#include <memory>
#include <string>

#include "foundation/tracking/SerializableTracker.h"
#include "foundation/tracking/SerializableTrackerContent.h"

namespace Kestrix::ClientSDK {
class RemoteService;
class RemoteServiceActionWorker;
}  // namespace Kestrix::ClientSDK

namespace Lanternfall::Platform {

// Sends the game's trackers to the game server: each one is a Track action
// that joins the player channel's next batch; its answer is not awaited.
// Never reports failure to its callers: a tracker that cannot go is logged
// and dropped.
class ClientTrackManager {
 public:
  // Takes the service's action worker; called at every player load. The
  // worker is held weakly: once its service is gone it reads as none.
  static void Initialize(const std::shared_ptr<Kestrix::ClientSDK::RemoteService>& remoteService);
  // None before Initialize.
  static std::shared_ptr<Kestrix::ClientSDK::RemoteServiceActionWorker> actionWorker();

  static void Send(std::shared_ptr<Kestrix::BaseGame::SerializableTracker> tracker);
  static void Send(const std::string& trackerName, std::shared_ptr<Kestrix::BaseGame::SerializableTrackerContent> content);
};

}  // namespace Lanternfall::Platform

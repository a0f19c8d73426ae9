/*
 * Wraps trackers in Track actions and runs them on the action worker of the current remote
 * service. Initialize stores a weak reference to that worker, and each Send locks it for the
 * length of the call. The overload that takes a name and content builds the tracker and hands it
 * to the other one, so both share the same handling of errors.
 */
#include "platform/analytics/ClientTrackManager.h"

#include <exception>

#include "clientsdk/service/RemoteService.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "engine/device/Log.h"
#include "foundation/tracking/Track.h"

namespace Lanternfall::Platform {

namespace {

std::weak_ptr<Kestrix::ClientSDK::RemoteServiceActionWorker>& Worker() {
  static std::weak_ptr<Kestrix::ClientSDK::RemoteServiceActionWorker> worker;
  return worker;
}

}  // namespace

void ClientTrackManager::Initialize(const std::shared_ptr<Kestrix::ClientSDK::RemoteService>& remoteService) {
  // Passing no service clears the worker, after which Send logs an error and drops its tracker.
  if (!remoteService) {
    Worker().reset();
    return;
  }
  // The worker lives and dies with its service.
  Worker() = std::shared_ptr<Kestrix::ClientSDK::RemoteServiceActionWorker>(remoteService, &remoteService->ActionWorker());
}

std::shared_ptr<Kestrix::ClientSDK::RemoteServiceActionWorker> ClientTrackManager::actionWorker() { return Worker().lock(); }

void ClientTrackManager::Send(std::shared_ptr<Kestrix::BaseGame::SerializableTracker> tracker) {
  // Holding the lock result keeps the service alive until RunAction returns.
  auto worker = actionWorker();
  if (!worker) {
    engine::Log::Error("Please init actionWorker first!");
    return;
  }
  auto action = std::make_shared<Kestrix::BaseGame::Track>();
  action->Tracker = std::move(tracker);
  try {
    worker->RunAction(std::move(action), nullptr, nullptr, false, 0);
  } catch (const std::exception& e) {
    // A full send queue, say: the tracker is lost, the caller goes on.
    engine::Log::Error(std::string("the tracker was not sent: ") + e.what());
  }
}

void ClientTrackManager::Send(const std::string& trackerName,
                              std::shared_ptr<Kestrix::BaseGame::SerializableTrackerContent> content) {
  auto tracker = std::make_shared<Kestrix::BaseGame::SerializableTracker>();
  tracker->TrackerName = trackerName;
  tracker->Content = std::move(content);
  Send(std::move(tracker));
}

}  // namespace Lanternfall::Platform

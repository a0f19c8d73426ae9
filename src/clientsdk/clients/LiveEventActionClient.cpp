/*
 * Fetches the live events from the server and puts them into the game world. A reply is first
 * turned into a collection; if that works, the version is activated, the world is updated, the
 * events are logged and listeners are told, in that order. An error, a reply of another type or
 * invalid events end the work before anything changes.
 */
#include "clientsdk/clients/LiveEventActionClient.h"

#include <memory>

#include "clientsdk/clients/ActionClientSupport.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "foundation/liveevent/ActiveLiveEventConfig.h"
#include "foundation/world/GameWorld.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/liveevent/LiveEventsResponseDTO.h"
#include "foundation/liveevent/PullLiveEvent.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

void LiveEventActionClient::ListLiveEvents() {
  ShareLog& log = ShareLog::Instance();
  log.Debug("Current LiveEvents(ver:" + std::to_string(CurrentLiveEventRev) + "):");
  std::shared_ptr<GameWorld> world = Master().GameWorld();
  // Without a world or its event data, just the header and the end line are logged.
  if (std::shared_ptr<LiveEventCollection> events = world ? world->LiveEventData() : nullptr)
    for (const auto& [id, event] : events->Events())
      log.Debug("[" + id + ", " + (event ? event->ToString() : std::string("null")) + "]");
  log.Debug("LiveEvents End");
}

void LiveEventActionClient::PullLiveEvent() {
  // The full name is needed because plain PullLiveEvent means this method here, not the action
  // type.
  Master().RunAction(std::make_shared<Kestrix::BaseGame::PullLiveEvent>(),
                     [this](const NetActionCallbackContext& context) { OnPullLiveEvent(context); });
}

void LiveEventActionClient::OnPullLiveEvent(const NetActionCallbackContext& context) {
  if (context.ErrorCode() != 0) {
    ShareLog::Instance().Error("PullLiveEvent return error " + ActionClientSupport::ErrorText(context));
    return;
  }
  auto reply = std::dynamic_pointer_cast<LiveEventsResponseDTO>(context.ActionResult());
  if (!reply) return;
  std::shared_ptr<LiveEventCollection> collection;
  try {
    // Built before the activation below, so a version whose events cannot be read is not
    // activated.
    collection = std::make_shared<LiveEventCollection>(reply->Events);
  } catch (...) {
    // A reply that cannot make a collection leaves the one in use.
    ShareLog::Instance().Error("PullLiveEvent return invalid events:" + ActionClientSupport::CurrentExceptionText());
    return;
  }
  ShareLog::Instance().Debug("Live Event update to version:" + std::to_string(reply->Version));
  auto activate = std::make_shared<ActiveLiveEventConfig>();
  activate->liveEventVersion = reply->Version;
  // Runs without a callback: the steps below don't look at its outcome.
  Master().RunAction(activate);
  if (std::shared_ptr<GameWorld> world = Master().GameWorld()) world->UpdateLiveEventCollection(collection);
  ListLiveEvents();
  // Sent even when there is no world, with the same collection object the world was given.
  Master().SendMessageCommand(RemoteServiceMessageCommandConst::NewLiveEventConfig, collection);
}

}  // namespace Kestrix::ClientSDK

#pragma once
#include <cstdint>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/RemoteActionClient.h"

namespace Kestrix::ClientSDK {

// Pulls newer live events when the server flags them; attached by nobody in the game.
class LiveEventActionClient : public RemoteActionClient {
 public:
  explicit LiveEventActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {}

  void PullLiveEvent();
  // Set by the login when its reply carries a new version; only logged.
  int64_t CurrentLiveEventRev = -1;

 protected:
  void OnConnect(int64_t) override { ListLiveEvents(); }
  void OnDisconnect(int64_t) override { CurrentLiveEventRev = -1; }
  void OnUpdate(int64_t) override {}

 private:
  void ListLiveEvents();
  void OnPullLiveEvent(const NetActionCallbackContext& context);
};

}  // namespace Kestrix::ClientSDK

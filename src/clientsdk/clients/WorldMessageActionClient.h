#pragma once
#include <cstdint>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/RemoteActionClient.h"

namespace Kestrix::ClientSDK {

// Pulls broadcast messages every 300 seconds and reports them with
// "SyncBroadcastMessage"; attached by nobody in the game.
class WorldMessageActionClient : public RemoteActionClient {
 public:
  static constexpr int64_t PullMessagesIntervalSeconds = 300;

  explicit WorldMessageActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {}

  void UpdatePullMessagesNextSentTime(bool immediately);
  // 0: no pull scheduled.
  int64_t NextSentPullMessagesTime = 0;
  int64_t GetLastBroadcastMessageTimestamp() const { return LastBroadcastMessageTimestamp; }

 protected:
  void OnConnect(int64_t now) override;
  void OnDisconnect(int64_t now) override;
  void OnUpdate(int64_t now) override;

 private:
  void PullMessages();
  void OnPullMessages(const NetActionCallbackContext& context);

  bool AutoRefresh = false;
  int64_t LastBroadcastMessageTimestamp = 0;
};

}  // namespace Kestrix::ClientSDK

#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/RemoteActionClient.h"
#include "foundation/messages/PlayerMessage.h"
#include "foundation/messages/PlayerMessageCategory.h"

namespace Kestrix::ClientSDK {

// The body of "SyncPlayerMessage": the messages a pull has newly made pending.
using PlayerMessageList = std::vector<std::shared_ptr<Kestrix::BaseGame::PlayerMessage>>;
using PlayerMessageItemList = std::vector<std::shared_ptr<Kestrix::BaseGame::PlayerMessageItemDTO>>;

// Pulls the player's messages, keeps those not yet claimed, reports new ones
// with "SyncPlayerMessage" and claims one on request with ProcessMessageAction.
class PlayerMessageActionClient : public RemoteActionClient {
 public:
  static constexpr int64_t PullMessagesIntervalSeconds = 300;
  static constexpr const char* TestMessageType = "TestMessage";

  explicit PlayerMessageActionClient(RemoteServiceActionWorker& worker);

  // Claims a pending message: it becomes processed and its ProcessMessageAction
  // is run, whose pre-handler grants the items. Answers the items claimed, or
  // none when the id is not pending (nothing is sent) or the message has an empty id.
  Kestrix::BaseGame::Nullable<PlayerMessageItemList> RunMessageAction(const std::string& messageId,
                                                                      NetActionCallback callback = nullptr);
  // True when the message is new and is to be reported to the game. Raises
  // the category's start value to the message's index in every case. The
  // start values count from -1 again at every connect and disconnect.
  bool AddNewPendingPlayerMessage(const std::shared_ptr<Kestrix::BaseGame::PlayerMessage>& newMessage);
  // The next pull at the current Unix second, or 300 seconds after it.
  void UpdatePullMessagesNextSentTime(bool immediately);

  // A category's member name, or the decimal digits of a defined value.
  static bool TryParseCategory(const Kestrix::BaseGame::Nullable<std::string>& text,
                               Kestrix::BaseGame::PlayerMessageCategory& category);

  int64_t GetNextSentPullMessagesTime() const { return NextSentPullMessagesTime; }
  bool IsPending(const std::string& messageId) const { return PendingPlayerMessages.count(messageId) != 0; }
  bool IsProcessed(const std::string& messageId) const { return ProcessedPlayerMessages.count(messageId) != 0; }
  int64_t StartOf(Kestrix::BaseGame::PlayerMessageCategory category) const;

 protected:
  void OnConnect(int64_t now) override;
  void OnDisconnect(int64_t now) override;
  void OnUpdate(int64_t now) override;

 private:
  // Every category back to -1: nothing seen yet.
  void ResetPlayerMessageStarts();
  void SendPullMessages();
  void OnNewPlayerMessages(const NetActionCallbackContext& context);

  bool AutoRefresh = false;
  int64_t NextSentPullMessagesTime = 0;
  bool FirstTimePullPlayerMessage = false;
  std::map<Kestrix::BaseGame::PlayerMessageCategory, int64_t> PlayerMessageStarts;
  std::map<std::string, std::shared_ptr<Kestrix::BaseGame::PlayerMessage>> PendingPlayerMessages;
  std::set<std::string> ProcessedPlayerMessages;
  std::mutex testQueueLock;
  std::queue<std::string> ReservedTestMessageQueue;
};

}  // namespace Kestrix::ClientSDK

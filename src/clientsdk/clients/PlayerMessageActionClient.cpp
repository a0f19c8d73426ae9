/*
 * Pulls the player's mail, keeps it until it is claimed and sends the claims. OnUpdate starts a
 * pull when one is due, and the reply files new messages as pending, raises the highest index seen
 * per category and announces them. RunMessageAction moves a message from pending to processed and
 * sends its claim. The next pull sends the stored indices back as its starting points. Test
 * messages take another path: they are queued and claimed by later ticks instead of being
 * announced.
 */
#include "clientsdk/clients/PlayerMessageActionClient.h"

#include "clientsdk/clients/ActionClientSupport.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "foundation/records/EnumDeclarationBase.h"
#include "foundation/messages/PlayerMessageListDto.h"
#include "foundation/messages/ProcessMessageAction.h"
#include "foundation/messages/PullMessagesAction.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

namespace {

constexpr PlayerMessageCategory kAllCategories[] = {
    PlayerMessageCategory::AttachableMessage, PlayerMessageCategory::IapRedeemMessage,
    PlayerMessageCategory::TournamentReward, PlayerMessageCategory::ReferralCode,
    PlayerMessageCategory::NotificationMessage};

}  // namespace

PlayerMessageActionClient::PlayerMessageActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {
  ResetPlayerMessageStarts();
}

void PlayerMessageActionClient::ResetPlayerMessageStarts() {
  // -1 lies below index 0, so a message with index 0 still raises the start.
  for (PlayerMessageCategory category : kAllCategories) PlayerMessageStarts[category] = -1;
}

// Writes category only on success; on false the caller's value is untouched.
bool PlayerMessageActionClient::TryParseCategory(const Nullable<std::string>& text, PlayerMessageCategory& category) {
  if (!text) return false;
  const EnumDeclarationBase* declaration = SerializableDataDeclarations::FindEnum(typeid(PlayerMessageCategory));
  int32_t value = 0;
  // One member only: a list of names or an undefined number is no category.
  if (!declaration || text->find(',') != std::string::npos || !declaration->TryParse(*text, value) ||
      !declaration->IsDefined(value))
    return false;
  category = static_cast<PlayerMessageCategory>(value);
  return true;
}

// A category without an entry counts as unread from the start, -1.
int64_t PlayerMessageActionClient::StartOf(PlayerMessageCategory category) const {
  auto it = PlayerMessageStarts.find(category);
  return it == PlayerMessageStarts.end() ? -1 : it->second;
}

void PlayerMessageActionClient::OnConnect(int64_t) {
  AutoRefresh = true;
  // The indices count one profile's mail: kept across logins, the indices of
  // one profile would hide the lower-numbered mail of the next profile on this
  // client. Every login pulls from the start; the server leaves out what was claimed.
  ResetPlayerMessageStarts();
  // With the starts reset, old mail may arrive again. Ids left in either set would make
  // AddNewPendingPlayerMessage drop it as duplicated or already processed.
  PendingPlayerMessages.clear();
  ProcessedPlayerMessages.clear();
  {
    std::lock_guard<std::mutex> guard(testQueueLock);
    ReservedTestMessageQueue = {};
  }
  FirstTimePullPlayerMessage = true;
  // Makes the pull due now, but OnUpdate sends it on a later second: set at 1000, it goes out with
  // a tick at 1001.
  UpdatePullMessagesNextSentTime(true);
}

void PlayerMessageActionClient::OnDisconnect(int64_t) {
  AutoRefresh = false;
  // 0 means that no pull is planned; the test for a value above 0 in OnUpdate keeps it from
  // looking overdue.
  NextSentPullMessagesTime = 0;
  // A profile change passes through a disconnect: nothing of the old profile's counts stays.
  ResetPlayerMessageStarts();
}

void PlayerMessageActionClient::OnUpdate(int64_t now) {
  if (!AutoRefresh) return;
  if (NextSentPullMessagesTime < now && NextSentPullMessagesTime > 0) SendPullMessages();

  std::string testMessageId;
  bool haveTestMessage = false;
  {
    // The lock covers just the taking of one id. The claim runs after its release, so code reached
    // from there can lock the queue again.
    std::lock_guard<std::mutex> guard(testQueueLock);
    if (!ReservedTestMessageQueue.empty()) {
      testMessageId = ReservedTestMessageQueue.front();
      ReservedTestMessageQueue.pop();
      haveTestMessage = true;
    }
  }
  if (haveTestMessage) RunMessageAction(testMessageId);
}

void PlayerMessageActionClient::UpdatePullMessagesNextSentTime(bool immediately) {
  int64_t now = Master().UnixSeconds();
  NextSentPullMessagesTime = immediately ? now : now + PullMessagesIntervalSeconds;
}

void PlayerMessageActionClient::SendPullMessages() {
  auto action = std::make_shared<PullMessagesAction>();
  action->startList.emplace();
  for (PlayerMessageCategory category :
       {PlayerMessageCategory::AttachableMessage, PlayerMessageCategory::NotificationMessage,
        PlayerMessageCategory::ReferralCode})
    action->startList->Add(EnumToString(category), StartOf(category));
  // These two categories join the first pull after a connect, which thus carries five starts;
  // later pulls carry three.
  if (FirstTimePullPlayerMessage) {
    FirstTimePullPlayerMessage = false;
    for (PlayerMessageCategory category :
         {PlayerMessageCategory::IapRedeemMessage, PlayerMessageCategory::TournamentReward})
      action->startList->Add(EnumToString(category), StartOf(category));
  }
  Master().RunAction(action, [this](const NetActionCallbackContext& context) { OnNewPlayerMessages(context); });
  // Set on sending, so the ticks that follow don't pull again while the reply is on its way.
  UpdatePullMessagesNextSentTime(false);
}

void PlayerMessageActionClient::OnNewPlayerMessages(const NetActionCallbackContext& context) {
  try {
    auto list = std::dynamic_pointer_cast<PlayerMessageListDto>(context.ActionResult());
    if (!list || !list->Msgs || list->Msgs->empty()) return;
    PlayerMessageList added;
    for (const auto& message : *list->Msgs)
      if (AddNewPendingPlayerMessage(message)) added.push_back(message);
    // Sent once for the whole reply, after its messages are pending, so a listener can claim them
    // straight away.
    if (!added.empty()) Master().SendMessageCommand(RemoteServiceMessageCommandConst::SyncPlayerMessage, added);
  } catch (...) {
    ShareLog::Instance().Error("OnNewPlayerMessages met error:" + ActionClientSupport::CurrentExceptionText());
  }
}

// Returns true only for a message that is newly pending and should be announced. Duplicates,
// processed mail, test messages and mail without an id give false, yet they can still raise the
// start of their category.
bool PlayerMessageActionClient::AddNewPendingPlayerMessage(const std::shared_ptr<PlayerMessage>& newMessage) {
  if (!newMessage) return false;
  bool added = false;
  if (!newMessage->msgId) {
    // Nothing could claim it: a claim names the message by its id.
    ShareLog::Instance().Warn("NewPlayerMessage incoming without msg_id, ignored");
  } else {
    const std::string& id = *newMessage->msgId;
    if (PendingPlayerMessages.count(id)) {
      ShareLog::Instance().Warn("NewPlayerMessage" + id + " incoming, but duplicated");
    } else if (ProcessedPlayerMessages.count(id)) {
      ShareLog::Instance().Warn("NewPlayerMessage" + id + " incoming, but already processed");
    } else {
      ShareLog::Instance().Debug("NewPlayerMessage" + id + " incoming");
      PendingPlayerMessages[id] = newMessage;
      if (newMessage->msgCategory == EnumToString(PlayerMessageCategory::AttachableMessage) &&
          newMessage->msgType == TestMessageType) {
        std::lock_guard<std::mutex> guard(testQueueLock);
        ReservedTestMessageQueue.push(id);
      } else {
        added = true;
      }
    }
  }
  PlayerMessageCategory category{};
  if (!TryParseCategory(newMessage->msgCategory, category)) return added;
  // Keeps the highest index, whatever the order of arrival: from 7, index 9 raises it to 9 and a
  // following 8 leaves it there.
  int64_t& start = PlayerMessageStarts[category];
  if (start < newMessage->msgIndex) start = newMessage->msgIndex;
  return added;
}

// Claims a pending message and returns copies of its items at once, without waiting for the
// server. An id that is not pending gives nullopt, and the callback is not called.
Nullable<PlayerMessageItemList> PlayerMessageActionClient::RunMessageAction(const std::string& messageId,
                                                                            NetActionCallback callback) {
  auto it = PendingPlayerMessages.find(messageId);
  if (it == PendingPlayerMessages.end()) {
    ShareLog::Instance().Error("RunMessageAction" + messageId + " failed, because it is not in PendingList");
    return std::nullopt;
  }
  // Holds the message itself, because the erase below ends the iterator and the map's share in it.
  std::shared_ptr<PlayerMessage> message = it->second;
  PendingPlayerMessages.erase(it);
  // Marked before the server answers, so a second call for the same id finds nothing pending and
  // the same mail pulled again is ignored.
  ProcessedPlayerMessages.insert(messageId);
  if (!message->msgId || message->msgId->empty()) return std::nullopt;

  // The items are copied one by one, so changes made by the caller don't reach the original
  // message.
  PlayerMessageItemList items;
  if (message->attachedItems)
    // A missing item stays in place, so the claim's checks see the message as it came.
    for (const auto& item : *message->attachedItems)
      items.push_back(item ? std::make_shared<PlayerMessageItemDTO>(*item) : nullptr);
  auto action = std::make_shared<ProcessMessageAction>();
  action->messageCategory = message->msgCategory;
  action->messageType = message->msgType;
  action->messageId = message->msgId;
  action->messageItems = items;
  Master().RunAction(action, std::move(callback));
  return items;
}

}  // namespace Kestrix::ClientSDK

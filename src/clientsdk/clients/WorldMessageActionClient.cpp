/*
 * Polls for broadcast messages on a timer. A connect makes the first pull due, OnUpdate sends it
 * once its time has passed, and sending it schedules the next. The messages of a reply go out
 * together as one command, and the newest send time among them is sent along with the next pull.
 */
#include "clientsdk/clients/WorldMessageActionClient.h"

#include <memory>
#include <vector>

#include "clientsdk/clients/ActionClientSupport.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "foundation/social/PullBroadcastMessages.h"
#include "foundation/social/PullBroadcastMessagesResponse.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

void WorldMessageActionClient::OnConnect(int64_t now) {
  AutoRefresh = true;
  // Every connect starts again from its own time; the timestamp reached in an earlier connection
  // is dropped.
  LastBroadcastMessageTimestamp = now;
  UpdatePullMessagesNextSentTime(true);
}

void WorldMessageActionClient::OnDisconnect(int64_t) {
  AutoRefresh = false;
  NextSentPullMessagesTime = 0;
}

void WorldMessageActionClient::OnUpdate(int64_t now) {
  // The comparison is strict: a pull due at 1000 is first sent by an update at 1001.
  if (AutoRefresh && NextSentPullMessagesTime < now && NextSentPullMessagesTime > 0) PullMessages();
}

void WorldMessageActionClient::UpdatePullMessagesNextSentTime(bool immediately) {
  int64_t now = Master().UnixSeconds();
  NextSentPullMessagesTime = immediately ? now : now + PullMessagesIntervalSeconds;
}

void WorldMessageActionClient::PullMessages() {
  auto action = std::make_shared<PullBroadcastMessages>();
  action->lastUpdateTimestamp = LastBroadcastMessageTimestamp;
  Master().RunAction(action, [this](const NetActionCallbackContext& context) { OnPullMessages(context); });
  // Rescheduling does not wait for the reply, so updates in the meantime send no second pull, and
  // a failed pull is repeated after the normal interval.
  UpdatePullMessagesNextSentTime(false);
}

void WorldMessageActionClient::OnPullMessages(const NetActionCallbackContext& context) {
  if (context.ErrorCode() != 0)
    ShareLog::Instance().Error("PullBroadcastMessages return error " + ActionClientSupport::ErrorText(context));
  auto reply = std::dynamic_pointer_cast<PullBroadcastMessagesResponse>(context.ActionResult());
  if (!reply || !reply->Msgs || reply->Msgs->empty()) return;
  std::vector<std::shared_ptr<BroadcastMessageDTO>> messages(reply->Msgs->begin(), reply->Msgs->end());
  // Catching here lets the loop below advance the timestamp even when the receiver throws.
  try {
    Master().SendMessageCommand(RemoteServiceMessageCommandConst::SyncBroadcastMessage, messages);
  } catch (...) {
    ShareLog::Instance().Error("OnNewBroadcastMessages raise Error:" + ActionClientSupport::CurrentExceptionText());
  }
  // The timestamp only moves forward: from 500, messages sent at 480, 520 and 510 leave it at 520.
  for (const auto& message : messages)
    if (message && message->SendTimestamp > LastBroadcastMessageTimestamp)
      LastBroadcastMessageTimestamp = message->SendTimestamp;
}

}  // namespace Kestrix::ClientSDK

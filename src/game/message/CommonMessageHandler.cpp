/*
 * Registers one handler for three kinds of player message and claims the messages it receives
 * through the player-message client. HandleMessage passes each entry of a list to Process, which
 * asks ClaimRefusal before it calls RunMessageAction. ClaimRefusal puts a trial action through the
 * checks of the claim's pre-handler, so a message that would fail there is logged and skipped
 * instead of run.
 */
#include "game/message/CommonMessageHandler.h"

#include <exception>

#include "clientsdk/clients/PlayerMessageActionClientExtension.h"
#include "clientsdk/dispatch/PlayerMessageHandler.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/messages/PlayerMessageTypes.h"
#include "foundation/messages/ProcessMessageAction.h"
#include "foundation/base/ShareLog.h"
#include "game/facade/RemoteManager.h"
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"

namespace Lanternfall {

using namespace Kestrix::BaseGame;
using Kestrix::ClientSDK::PlayerMessageActionClient;
using Kestrix::ClientSDK::PlayerMessageHandler;
using Kestrix::ClientSDK::PlayerMessageList;
using LnF::ReplayActionHandlers::ProcessMessageActionHandler;

void CommonMessageHandler::Start() {
  // The flag is never cleared: the registrations outlast a remote service that is created anew,
  // and Process looks up the current service for each message.
  static bool started = false;
  if (started) return;
  started = true;
  PlayerMessageHandler& dispatcher = PlayerMessageHandler::Instance();
  const PlayerMessageHandler::OnRecivePlayerMessage handler(&CommonMessageHandler::HandleMessage);
  dispatcher.Register(PlayerMessageCategory::AttachableMessage, PlayerMessageTypes::RedeemMail, handler);
  dispatcher.Register(PlayerMessageCategory::ReferralCode, PlayerMessageTypes::ReferralCodeCounting, handler);
  dispatcher.Register(PlayerMessageCategory::ReferralCode, PlayerMessageTypes::InputReferralCodeReward, handler);
}

void CommonMessageHandler::HandleMessage(const PlayerMessageList& messages) {
  for (const auto& message : messages) Process(message);
}

std::optional<std::string> CommonMessageHandler::ClaimRefusal(const PlayerMessage& message) {
  // The claim as RunMessageAction builds it, through the pre-handler's own checks.
  ProcessMessageAction claim;
  claim.messageCategory = message.msgCategory;
  claim.messageType = message.msgType;
  claim.messageId = message.msgId;
  claim.messageItems = message.attachedItems;
  PlayerMessageCategory category{};
  // The category has to parse first, because the handler lookup below needs the enum value.
  if (!PlayerMessageActionClient::TryParseCategory(claim.messageCategory, category))
    return "unknown message category " + claim.messageCategory.value_or("(none)");
  if (!claim.messageType || !ProcessMessageActionHandler::GetMessageHandler(category, *claim.messageType))
    return "no message handler for type " + claim.messageType.value_or("(none)");
  try {
    // CheckItems refuses by throwing, and the exception's text becomes the reason. Anything thrown
    // that is not a std::exception passes through to the caller.
    ProcessMessageActionHandler::CheckItems(claim);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

void CommonMessageHandler::Process(const std::shared_ptr<PlayerMessage>& message) {
  // The claim is made by id, so a message without one is skipped, with no log line.
  if (!message || !message->msgId) return;
  RemoteManager* remote = RemoteManager::Instance();
  // The conditional yields a shared_ptr copy whose life the reference extends, so the service
  // stays alive until this function ends.
  const auto& service = remote ? remote->RemoteService() : nullptr;
  auto client = service ? Kestrix::ClientSDK::PlayerMessageActionClientExtension::GetPlayerMessageClient(*service)
                        : nullptr;
  // A missing manager or service ends here too, since both leave client null.
  if (!client) {
    ShareLog::Instance().Error("CommonMessageHandler: no player-message client to claim " + *message->msgId);
    return;
  }
  if (auto refusal = ClaimRefusal(*message)) {
    // Left pending: within this login the pull's start values keep the server
    // from sending it again; a later login meets it again and leaves it again.
    ShareLog::Instance().Warn("PlayerMessage " + *message->msgId + " left unclaimed: " + *refusal);
    return;
  }
  client->RunMessageAction(*message->msgId);
}

}  // namespace Lanternfall

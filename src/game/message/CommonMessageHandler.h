#pragma once
#include <memory>
#include <optional>
#include <string>

#include "clientsdk/clients/PlayerMessageActionClient.h"
#include "foundation/messages/PlayerMessage.h"

namespace Lanternfall {

// The automatic claims of the mail and referral messages: each synced message
// of those kinds is claimed at once through the game's player-message client.
class CommonMessageHandler {
 public:
  // Registers the claims for (AttachableMessage, "RedeemMail"), (ReferralCode,
  // "ReferralCodeCounting") and (ReferralCode, "InputReferralCodeReward"); once.
  static void Start();
  static void HandleMessage(const Kestrix::ClientSDK::PlayerMessageList& messages);
  // A message that the claim's own checks would refuse is logged and left
  // pending: claiming it would stop the session with "PreHandleError".
  static void Process(const std::shared_ptr<Kestrix::BaseGame::PlayerMessage>& message);
  // Why the claim's pre-handler would refuse the message; none when it would take it.
  static std::optional<std::string> ClaimRefusal(const Kestrix::BaseGame::PlayerMessage& message);
};

}  // namespace Lanternfall

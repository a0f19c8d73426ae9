/*
 * Fetches the tournament settings at every connect and redeems a tournament reward on request. The
 * reward comes back as a PlayerMessage, which is handed to the PlayerMessageActionClient of the
 * same service, so that client must be attached for a reward to arrive. A failed reply changes
 * neither the settings nor the pending messages.
 */
#include "clientsdk/clients/TournamentActionClient.h"

#include "clientsdk/clients/ActionClientSupport.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/clients/PlayerMessageActionClient.h"
#include "clientsdk/service/RemoteService.h"
#include "foundation/social/GetTournamentReward.h"
#include "foundation/social/GetTournamentSettings.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

void TournamentActionClient::OnConnect(int64_t) {
  Master().RunAction(std::make_shared<GetTournamentSettings>(),
                     [this](const NetActionCallbackContext& context) { OnSettings(context); });
}

void TournamentActionClient::OnSettings(const NetActionCallbackContext& context) {
  if (context.ErrorCode() != 0) {
    ShareLog::Instance().Error("RefreshTournamentSettings return error " + ActionClientSupport::ErrorText(context));
    return;
  }
  ShareLog::Instance().Debug("RefreshTournamentSettings ret:" + ActionClientSupport::RecordText(context.ActionResult()));
  // Only a reply of the right type replaces the settings, so after a failed refresh those of an
  // earlier connect stay in use.
  if (auto settings = std::dynamic_pointer_cast<TournamentConfigCollection>(context.ActionResult()))
    _settings = std::move(settings);
}

void TournamentActionClient::RedeemReward(const std::string& tournamentId, const std::string& tournamentEventId,
                                          NetActionCallback callback) {
  auto action = std::make_shared<GetTournamentReward>();
  action->TournamentId = tournamentId;
  action->EventId = tournamentEventId;
  Master().RunAction(action, ActionClientSupport::Chain(
                                 [this](const NetActionCallbackContext& context) { OnRedeemReward(context); },
                                 std::move(callback)));
}

void TournamentActionClient::OnRedeemReward(const NetActionCallbackContext& context) {
  if (context.ErrorCode() != 0) return;
  // Whatever is thrown while the reward is handed over is logged here and does not travel on into
  // the code that runs the callback.
  try {
    auto message = std::dynamic_pointer_cast<PlayerMessage>(context.ActionResult());
    if (!message) {
      ShareLog::Instance().Error("RedeemReward return result is not valid!");
      return;
    }
    // A worker without a service and a service without a message client end the same way: a logged
    // error, and the message is not added.
    RemoteService* service = ActionClientSupport::ServiceOf(Master());
    auto messages = service ? service->GetActionClient<PlayerMessageActionClient>() : nullptr;
    if (!messages) {
      ShareLog::Instance().Error("PlayerMessageActionClient is not valid!");
      return;
    }
    messages->AddNewPendingPlayerMessage(message);
  } catch (...) {
    ShareLog::Instance().Error("OnRedeemReward call failed:" + ActionClientSupport::CurrentExceptionText());
  }
}

}  // namespace Kestrix::ClientSDK

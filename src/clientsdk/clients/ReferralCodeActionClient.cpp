/*
 * Requests the player's referral code through the worker and stores the code from the reply; a
 * failed request is logged and leaves the stored code as it was.
 */
#include "clientsdk/clients/ReferralCodeActionClient.h"

#include "clientsdk/clients/ActionClientSupport.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "foundation/social/GetReferralCodeAction.h"
#include "foundation/social/ReferralCodeDTO.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

void ReferralCodeActionClient::GetReferralCode(NetActionCallback callback) {
  // The handler captures this, so the client must still exist when the reply arrives.
  Master().RunAction(std::make_shared<GetReferralCodeAction>(),
                     ActionClientSupport::Chain(
                         [this](const NetActionCallbackContext& context) { OnGetReferralCode(context); },
                         std::move(callback)));
}

void ReferralCodeActionClient::OnGetReferralCode(const NetActionCallbackContext& context) {
  if (context.ErrorCode() != 0) {
    ShareLog::Instance().Error("GetReferralCodeAction return error " + ActionClientSupport::ErrorText(context));
    return;
  }
  // A missing result or one of another type fails the cast and also keeps the stored code.
  if (auto reply = std::dynamic_pointer_cast<ReferralCodeDTO>(context.ActionResult())) referralCode = reply->ReferralCode;
}

}  // namespace Kestrix::ClientSDK

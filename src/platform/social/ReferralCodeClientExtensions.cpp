/*
 * Sends another player's referral code to the server as an action and reports the end through a
 * future. The worker's callback turns the answer into a status and finishes the promise, while a
 * missing worker or an exception during the start finishes it with that exception.
 */
#include "platform/social/ReferralCodeClientExtensions.h"

#include <stdexcept>

#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "game/actions/InputReferralCodeAction.h"
#include "game/facade/RemoteManager.h"

namespace Lanternfall::Platform {

using Kestrix::ClientSDK::NetActionCallbackContext;

std::shared_future<InputReferralCodeResultEx> ReferralCodeClientExtensions::InputReferralCode(
    const std::shared_ptr<Kestrix::ClientSDK::ReferralCodeActionClient>& client, const std::string& code) {
  (void)client;
  // Shared because a promise cannot be copied and has to outlive this call until the worker
  // answers.
  auto done = std::make_shared<std::promise<InputReferralCodeResultEx>>();
  std::shared_future<InputReferralCodeResultEx> task = done->get_future().share();
  try {
    RemoteManager* remote = RemoteManager::Instance();
    auto* worker = remote ? remote->ActionWorker() : nullptr;
    if (!worker) throw std::runtime_error("InputReferralCode: no action worker");
    auto action = std::make_shared<LnF::Actions::InputReferralCodeAction>();
    action->Code = code;
    worker->RunAction(action, [done](const NetActionCallbackContext& context) {
      InputReferralCodeResultEx answer;
      // The cast gives null when the answer carries no result or one of another type.
      answer.result = std::dynamic_pointer_cast<LnF::Actions::InputReferralCodeResult>(context.ActionResult());
      // A server error ends up in status and not as an exception, so callers have to check status
      // even when the future succeeds. Without a failure, a null result or a false Result both
      // give InvalidCode, and only a true Result gives 0.
      if (context.Failure())
        answer.status = context.ErrorCode();
      else
        answer.status = answer.result && answer.result->Result ? InputReferralCodeResultEx::Accepted
                                                               : InputReferralCodeResultEx::InvalidCode;
      done->set_value(std::move(answer));
    });
  } catch (...) {
    done->set_exception(std::current_exception());
  }
  return task;
}

}  // namespace Lanternfall::Platform

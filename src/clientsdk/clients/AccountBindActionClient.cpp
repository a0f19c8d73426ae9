/*
 * Turns each account-binding request into an action object, fills it from the arguments and runs
 * it through the worker. The bind, preview and status calls pass the caller's callback straight on
 * and return what RunAction returns. The token query works differently: it stores its two
 * callbacks in a context object that travels with the action, and a static handler later takes
 * them out and picks one by the error code. The client keeps no state between calls.
 */
#include "clientsdk/clients/AccountBindActionClient.h"

#include "clientsdk/clients/ActionClientSupport.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "foundation/login/PlatformBindBlankAction.h"
#include "foundation/login/PlatformBindExistAction.h"
#include "foundation/login/PlatformBindNewProfileAction.h"
#include "foundation/login/PlatformBindProfilePreviewAction.h"
#include "foundation/login/PlatformBindQueryStatusAction.h"
#include "foundation/login/PlatformBindQueryTokenAction.h"
#include "foundation/login/PlatformBindQueryTokenResponse.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

// Each query gets its own context, so several queries in flight do not mix up their callbacks.
// Either callback may be empty.
void AccountBindActionClient::QueryBindToken(AccountServicePlatform platform, OnQueryBindTokenSuccess successCallback,
                                             OnQueryBindTokenFailure failureCallback) {
  auto action = std::make_shared<PlatformBindQueryTokenAction>();
  action->AccountServicePlatform = platform;
  auto context = std::make_shared<QueryBindTokenContext>();
  context->SuccessCallback = std::move(successCallback);
  context->FailureCallback = std::move(failureCallback);
  Master().RunAction(action, &AccountBindActionClient::OnQueryBindToken, context);
}

// Calls at most one of the two callbacks: the failure one for a nonzero error code, the success
// one when the code is 0 and the reply has the expected type.
void AccountBindActionClient::OnQueryBindToken(const NetActionCallbackContext& callbackContext) {
  // The cast gives null for an absent context or one of another class, which is why both branches
  // test it before use.
  auto context = std::dynamic_pointer_cast<QueryBindTokenContext>(callbackContext.ActionContext());
  ShareLog& log = ShareLog::Instance();
  if (callbackContext.ErrorCode() != 0) {
    log.Error("QueryBindToken return error " + ActionClientSupport::ErrorText(callbackContext));
    if (context && context->FailureCallback) {
      // An exception thrown by the caller's callback is logged and goes no further, so it does not
      // reach the code that invoked this handler.
      try {
        context->FailureCallback(callbackContext.ErrorCode());
      } catch (...) {
        log.Error("QueryBindToken Call FailureCallback met error " + ActionClientSupport::CurrentExceptionText());
      }
    }
    return;
  }
  auto reply = std::dynamic_pointer_cast<PlatformBindQueryTokenResponse>(callbackContext.ActionResult());
  if (!context || !context->SuccessCallback || !reply) return;
  try {
    // A reply without a platform token still counts as success and arrives as an empty string, so
    // a callback that needs a token must test for empty.
    context->SuccessCallback(reply->PlatformToken.value_or(std::string()));
  } catch (...) {
    log.Error("QueryBindToken Call SuccessCallback met error " + ActionClientSupport::CurrentExceptionText());
  }
}

// The one bind call that carries the unbind flag; unlike BindExist and BindNewProfile it sends no
// device platform. The token and device id are adjacent strings, so a swapped pair would still
// compile.
AccountBindActionClient::Result AccountBindActionClient::BindBlank(AccountServicePlatform accountServicePlatform,
                                                                   const std::string& accountServiceToken,
                                                                   const std::string& deviceId,
                                                                   bool unBindPreviousProfile,
                                                                   NetActionCallback callback) {
  auto action = std::make_shared<PlatformBindBlankAction>();
  action->AccountServicePlatform = accountServicePlatform;
  action->AccountServiceToken = accountServiceToken;
  action->DeviceId = deviceId;
  action->UnBindPreviousProfile = unBindPreviousProfile;
  return Master().RunAction(action, std::move(callback));
}

// Fills the same four fields as BindNewProfile; the action class alone sets the two requests
// apart, so a mix-up between them would compile.
AccountBindActionClient::Result AccountBindActionClient::BindExist(AccountServicePlatform accountServicePlatform,
                                                                   const std::string& accountServiceToken,
                                                                   DevicePlatform devicePlatform,
                                                                   const std::string& deviceId,
                                                                   NetActionCallback callback) {
  auto action = std::make_shared<PlatformBindExistAction>();
  action->AccountServicePlatform = accountServicePlatform;
  action->AccountServiceToken = accountServiceToken;
  action->DevicePlatform = devicePlatform;
  action->DeviceId = deviceId;
  return Master().RunAction(action, std::move(callback));
}

AccountBindActionClient::Result AccountBindActionClient::BindNewProfile(AccountServicePlatform accountServicePlatform,
                                                                        const std::string& accountServiceToken,
                                                                        DevicePlatform devicePlatform,
                                                                        const std::string& deviceId,
                                                                        NetActionCallback callback) {
  auto action = std::make_shared<PlatformBindNewProfileAction>();
  action->AccountServicePlatform = accountServicePlatform;
  action->AccountServiceToken = accountServiceToken;
  action->DevicePlatform = devicePlatform;
  action->DeviceId = deviceId;
  return Master().RunAction(action, std::move(callback));
}

// This action names its fields differently: the platform goes into TargetPlatform and the account
// token into SocialToken. No device data is sent.
AccountBindActionClient::Result AccountBindActionClient::BindProfilePreview(
    AccountServicePlatform accountServicePlatform, const std::string& accountServiceToken,
    NetActionCallback callback) {
  auto action = std::make_shared<PlatformBindProfilePreviewAction>();
  action->TargetPlatform = accountServicePlatform;
  action->SocialToken = accountServiceToken;
  return Master().RunAction(action, std::move(callback));
}

// Sends the display name with the platform and token but no device data. Token and display name
// are both strings, so their order matters at the call.
AccountBindActionClient::Result AccountBindActionClient::BindQueryStatus(AccountServicePlatform accountServicePlatform,
                                                                         const std::string& accountServiceToken,
                                                                         const std::string& displayName,
                                                                         NetActionCallback callback) {
  auto action = std::make_shared<PlatformBindQueryStatusAction>();
  action->AccountServicePlatform = accountServicePlatform;
  action->AccountServiceToken = accountServiceToken;
  action->DisplayName = displayName;
  return Master().RunAction(action, std::move(callback));
}

}  // namespace Kestrix::ClientSDK

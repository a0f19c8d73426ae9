/*
 * Runs the account link flow as chained routines, each reporting through a shared promise.
 * AutoBind settles the sign-in, then CheckSocialBinding sends two queries and from their answers
 * binds at once, ends, or opens a dialog whose buttons can start SwitchBind. Requests answer
 * through callbacks; AsyncInvokeQuery and AsyncInvokeBind turn those into futures the routines can
 * wait on, and a throw while starting becomes a failed future. HandleBindResult judges the outcome
 * of a bind for both the direct and the dialog path, and updates the stored state before it raises
 * BindCallback.
 */
#include "platform/social/SocialBind.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "clientsdk/service/RemoteServiceDataContext.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "engine/device/Log.h"
#include "engine/routine/Waits.h"
#include "engine/text/Format.h"
#include "foundation/login/PlatformBindBlankAction.h"
#include "foundation/login/PlatformBindExistAction.h"
#include "foundation/login/PlatformBindNewProfileAction.h"
#include "foundation/login/PlatformBindQueryStatusAction.h"
#include "foundation/login/PlatformBindQueryTokenAction.h"
#include "foundation/login/PlatformBindQueryTokenResponse.h"
#include "foundation/login/PlatformBindResponse.h"
#include "foundation/login/PlatformBindStatusResponse.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/util/routines/TaskExtensions.h"
#include "game/facade/DeviceIdHelper.h"
#include "game/facade/RemoteManager.h"
#include "localization/manager/LocalizableString.h"
#include "platform/social/SocialManager.h"
#include "platform/social/SocialPlatformTypeExtension.h"
#include "ui/screens/ScreenFlow.h"

namespace Lanternfall::Platform {

using namespace Kestrix::BaseGame;
using Kestrix::ClientSDK::NetActionCallback;
using Kestrix::ClientSDK::NetActionCallbackContext;
using Framework::Utils::TaskExtensions;
using Vantorel::Social::SocialPlatformTypeExtension;

namespace {

// Null and "" are treated alike: neither names an account or a profile.
bool IsEmpty(const SocialBind::Text& text) { return !text || text->empty(); }

// Read anew for each request, so a switch of the social group shows in the next one. Throws
// SocialException until the social settings have been handed over.
AccountServicePlatform CurrentPlatform() {
  return SocialPlatformTypeExtension::ToAccountServicePlatformType(
      SocialManager::Instance().CurrentSocialData().loginPlatform);
}

// The order must match BindKind, whose value is the index: Exist is 2 and gives "SocialBindExist".
// There is no range check, so a new kind needs its name added here too.
const char* NameOf(int kind) {
  static const char* names[] = {"SocialBindBlank", "SocialBindNew", "SocialBindExist", "SocialBindBlankUnbindPrevious"};
  return names[kind];
}

// A query succeeds only when the context reports success and holds the
// expected reply; a reply of another kind is logged.
template <class Reply>
NetActionCallback ReadReply(SocialBind::QueryCallback callback, const char* parseError,
                            SocialBind::Text Reply::*field) {
  // parseError is kept as a bare pointer, so pass a literal or other text that outlives the
  // request. field picks the member to read, which lets one reader serve both queries.
  return [callback = std::move(callback), parseError, field](const NetActionCallbackContext& context) {
    if (!callback) return;
    if (context.Failure()) return callback(false, std::nullopt);
    auto reply = std::dynamic_pointer_cast<Reply>(context.ActionResult());
    if (!reply) {
      engine::Log::Error(parseError);
      return callback(false, std::nullopt);
    }
    // Success with a null text is a valid answer, meaning that nothing is linked.
    // DoCheckSocialBinding needs it told apart from a failure.
    callback(true, (*reply).*field);
  };
}

// The binds that name this device as well as the account.
template <class Action>
std::shared_ptr<Action> DeviceBind() {
  auto action = std::make_shared<Action>();
  action->AccountServicePlatform = CurrentPlatform();
  action->AccountServiceToken = SocialManager::Instance().PlayerSocialId();
  action->DevicePlatform = DeviceIdHelper::GetDevicePlatform();
  action->DeviceId = DeviceIdHelper::GetDeviceId();
  return action;
}

// A future that is already finished with the error, so a caller meets a failure to start in the
// same place as a later one: at get().
template <class T>
std::shared_future<T> Failed(std::exception_ptr error) {
  std::promise<T> done;
  done.set_exception(std::move(error));
  return done.get_future().share();
}

}  // namespace

void SocialBind::Log(const std::string& text) { engine::Log::Info(LogPrefix + text); }

// --- the flows

std::shared_future<void> SocialBind::AutoBind(bool force) {
  // The promise is shared with the routine because the routine can outlive this call; the caller
  // keeps only the future.
  auto done = std::make_shared<std::promise<void>>();
  auto task = done->get_future().share();
  StartRoutine(DoAutoBind(force, done));
  return task;
}

engine::Routine SocialBind::DoAutoBind(bool force, std::shared_ptr<std::promise<void>> done) {
  try {
    Log(engine::text::Format("AutoBind  force:{0}", force ? "True" : "False"));
    SocialManager& social = SocialManager::Instance();
    bool signedIn = false;
    if (force) {
      if (!social.IsEnable()) {
        if (UI::UIAlertConfig* alert = socialPlatformDisableAlert.Get()) {
          // The same alert config serves every forced try. Without this, each try would leave one
          // more listener, and one click would raise BindCallback several times.
          alert->onButtonClicked.RemoveAllListeners();
          alert->onButtonClicked.AddListener([self = engine::Handle<SocialBind>(this)] {
            if (SocialBind* bind = self.Get()) bind->BindCallback.Invoke(false);
          });
          alert->Show(true);
        }
        // Raised at once and not only from the alert's button, so listeners hear of the end even
        // when no alert is set.
        BindCallback.Invoke(false);
        done->set_value();
        co_return;
      }
      auto login = Login();
      co_await TaskExtensions::AsRoutine(login);
      // The wait is over, so get() does not block; it gives the result or rethrows a failed login
      // into the catch below, which passes it on to the caller's future.
      signedIn = login.get();
    } else if (IsEmpty(social.PlayerSocialId())) {
      // No known account: the platform is not asked to show its sign-in.
      signedIn = social.IsLogined();
    } else {
      auto login = Login();
      co_await TaskExtensions::AsRoutine(login);
      signedIn = login.get();
    }
    if (signedIn) {
      co_await TaskExtensions::AsRoutine(CheckSocialBinding());
    } else {
      BindCallback.Invoke(false);
    }
    done->set_value();
  } catch (...) {
    done->set_exception(std::current_exception());
  }
}

std::shared_future<void> SocialBind::StartForceBindFlow() { return AutoBind(true); }

std::shared_future<bool> SocialBind::Login() {
  auto done = std::make_shared<std::promise<bool>>();
  auto task = done->get_future().share();
  StartRoutine(DoLogin(done));
  return task;
}

engine::Routine SocialBind::DoLogin(std::shared_ptr<std::promise<bool>> done) {
  try {
    Log("Start Login");
    SocialManager& social = SocialManager::Instance();
    if (social.IsLogined()) {
      done->set_value(true);
      co_return;
    }
    // Shared and not a local captured by reference: the callback may still be held after this
    // routine is gone, and must then write to memory that exists.
    auto came = std::make_shared<bool>(false);
    // Added before Login() is called, since a platform that answers from inside that call would
    // otherwise go unheard and the loop below would never end.
    auto token = social.LoginCallback.Add([came](bool) { *came = true; });
    try {
      social.Login();
    } catch (...) {
      // The normal path removes the listener after the wait; a throw skips that, so it is removed
      // here before the error goes on to the future.
      social.LoginCallback.Remove(token);
      throw;
    }
    // The platform always answers; a sign-in left open keeps this waiting.
    while (!*came) co_await engine::WaitForSeconds(0.1);
    social.LoginCallback.Remove(token);
    // The callback only says that an answer came. The result is read from the platform's own
    // state, so the early return above and this path use the same test.
    const bool logined = social.IsLogined();
    Log(engine::text::Format("End Login result {0}", logined ? "True" : "False"));
    done->set_value(logined);
  } catch (...) {
    done->set_exception(std::current_exception());
  }
}

std::shared_future<void> SocialBind::CheckSocialBinding() {
  auto done = std::make_shared<std::promise<void>>();
  auto task = done->get_future().share();
  StartRoutine(DoCheckSocialBinding(done));
  return task;
}

engine::Routine SocialBind::DoCheckSocialBinding(std::shared_ptr<std::promise<void>> done) {
  try {
    SocialManager& social = SocialManager::Instance();
    if (!social.IsLogined()) {
      BindCallback.Invoke(false);
      done->set_value();
      co_return;
    }
    // Copied before the waits, because the id can change while the queries run. What is stored as
    // lastSocialToken_ further down is then the account that was asked about.
    const Text cur = social.PlayerSocialId();
    // lastSocialToken_ holds the account last found linked or newly bound, so the same account
    // needs no second round of queries.
    if (cur == lastSocialToken_) {
      done->set_value();
      co_return;
    }
    // The answers are written by callbacks that can run after this routine is gone, hence shared
    // strings and a handle instead of references and a bare this.
    auto boundProfile = std::make_shared<Text>();
    auto boundToken = std::make_shared<Text>();
    engine::Handle<SocialBind> self(this);
    // The operation runs before AsyncInvokeQuery returns, so it may capture this. Both queries are
    // started before the first wait, so their answers may come in either order.
    auto status = AsyncInvokeQuery([this](QueryCallback cb) { QueryBindingStatus(std::move(cb)); },
                                   [boundProfile](bool success, const Text& profile) {
                                     if (success) *boundProfile = profile;
                                   });
    auto token = AsyncInvokeQuery([this](QueryCallback cb) { QueryBindingToken(std::move(cb)); },
                                  [boundToken, self](bool success, const Text& held) {
                                    if (!success) return;
                                    *boundToken = held;
                                    // Keeps the flag behind IsBoundSocialToken() in step with the
                                    // server: a null or empty token clears it. A failed query
                                    // returns earlier and leaves the old value.
                                    if (SocialBind* bind = self.Get()) bind->isBoundSocialToken = !IsEmpty(held);
                                  });
    co_await TaskExtensions::AsRoutine(status);
    co_await TaskExtensions::AsRoutine(token);

    auto* context = RemoteManager::Instance() ? RemoteManager::Instance()->DataContext() : nullptr;
    const Text profileId = context ? context->ProfileId : Text();
    Log("current profileId:" + profileId.value_or("") + " \t bound socialToken:" + boundToken->value_or(""));
    Log("current socialToken:" + cur.value_or("") + " \t bound profileId:" + boundProfile->value_or(""));

    // Tested before the texts are looked at: a failed query leaves its text null, which would read
    // as "nothing linked" and start a bind on a guess.
    if (!status.get() || !token.get()) {
      BindCallback.Invoke(false);
    } else if (IsEmpty(*boundProfile)) {
      // No profile holds the account, so nothing is taken from another profile and no question is
      // asked. Say the account is A and the profile P1: if P1 holds no account the kind is Blank,
      // and if P1 already holds B it is New.
      const BindKind kind = IsEmpty(*boundToken) ? BindKind::Blank : BindKind::New;
      Log(std::string("Do  ") + NameOf(static_cast<int>(kind)));
      auto bound = AsyncInvokeBind(OperationOf(kind));
      co_await TaskExtensions::AsRoutine(bound);
      HandleBindResult(kind, bound.get());
    } else if (*boundProfile == profileId) {
      // The account is already linked to this very profile. It is remembered so the next check
      // ends early, and the event carries false because nothing was bound just now.
      lastSocialToken_ = cur;
      BindCallback.Invoke(false);
    } else {
      Log("Do  ShowSwitch");
      // Another profile holds the account, so the player decides. The argument is true when the
      // current profile holds no account itself. This routine finishes while the dialog is still
      // open; the buttons carry the flow on and lead to the event.
      ShowSwitch(IsEmpty(*boundToken));
    }
    Log("lastSocialToken " + lastSocialToken_.value_or(""));
    done->set_value();
  } catch (...) {
    done->set_exception(std::current_exception());
  }
}

std::shared_future<void> SocialBind::SwitchBind(bool isFirstBind) {
  auto done = std::make_shared<std::promise<void>>();
  auto task = done->get_future().share();
  StartRoutine(DoBind(isFirstBind ? BindKind::BlankUnbindPrevious : BindKind::Exist, done));
  return task;
}

// The bind step for the dialogs, which have the player's answer already and need no new queries.
// HandleBindResult raises the event before done is set, so listeners hear the outcome before the
// dialog is hidden.
engine::Routine SocialBind::DoBind(BindKind kind, std::shared_ptr<std::promise<void>> done) {
  try {
    Log(std::string("Do  ") + NameOf(static_cast<int>(kind)));
    auto bound = AsyncInvokeBind(OperationOf(kind));
    co_await TaskExtensions::AsRoutine(bound);
    HandleBindResult(kind, bound.get());
    done->set_value();
  } catch (...) {
    done->set_exception(std::current_exception());
  }
}

SocialBind::BindOperation SocialBind::OperationOf(BindKind kind) {
  engine::Handle<SocialBind> self(this);
  // Nothing is sent until the returned function is called. It holds a handle, and if the component
  // is gone by then it throws, which AsyncInvokeBind turns into a failed future.
  return [self, kind](NetActionCallback callback) {
    SocialBind* bind = self.Get();
    if (!bind) throw std::runtime_error("SocialBind is gone");
    switch (kind) {
      case BindKind::Blank: bind->SocialBindBlank(std::move(callback)); break;
      case BindKind::New: bind->SocialBindNew(std::move(callback)); break;
      case BindKind::Exist: bind->SocialBindExist(std::move(callback)); break;
      case BindKind::BlankUnbindPrevious: bind->SocialBindBlankUnbindPrevious(std::move(callback)); break;
    }
  };
}

void SocialBind::HandleBindResult(BindKind kind, const NetActionCallbackContext& context) {
  const std::string name = NameOf(static_cast<int>(kind));
  // The server answers a refused bind with a reply, not an error code: a
  // refusal must not pass for a bind.
  auto reply = std::dynamic_pointer_cast<PlatformBindResponse>(context.ActionResult());
  // For example, ErrorCode 0 with a Result other than ESuccess is refused and takes the failure
  // path. refused implies a reply, so the log line at the end may read reply->Result.
  const bool refused = context.ErrorCode() == 0 && reply && reply->Result != PlatformBindResult::ESuccess;
  if (context.ErrorCode() == 0 && !refused) {
    // Both fields are set before the event, because listeners read them: SocialBindButton asks
    // IsBoundSocialToken() from its handler and would stay visible on the old value.
    lastSocialToken_ = SocialManager::Instance().PlayerSocialId();
    isBoundSocialToken = true;
    if (kind == BindKind::Blank) engine::Log::Info(name + " success");
    else Log(name + " success");
    BindCallback.Invoke(true);
    // Comes after the event, so listeners have reacted before the screen flow is told to go home.
    if (UI::IScreenFlow* flow = UI::ScreenFlow::Current()) flow->GoHome(0);
    return;
  }
  BindCallback.Invoke(false);
  // A refusal logs errorCode:0 with the name of its Result, while any other failure logs its code
  // with the context's debug message, or nothing when that is null.
  Log(engine::text::Format(name + " failure errorCode:{0} \t {1}", context.ErrorCode(),
                           refused ? EnumToString(reply->Result) : context.DebugErrorMessage().value_or("")));
}

// --- the dialogs

void SocialBind::ShowBind() {
  UI::UIConfirmConfig* config = confirmConfig.Get();
  if (!config) return;
  // The platform's name in upper case forms the text keys: SinaWeibo gives SINAWEIBO_CONTENT and
  // SINAWEIBO_BUTTON. A new sign-in platform therefore needs both entries in the localization.
  std::string name = EnumToString(SocialManager::Instance().CurrentSocialData().loginPlatform);
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char can hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  const std::string content = Framework::LocalizableString(name + "_CONTENT").localized();
  const std::string button = Framework::LocalizableString(name + "_BUTTON").localized();
  config->SetContentArgs({content});
  config->SetRightArgs({button});
  engine::Handle<SocialBind> self(this);
  // Starts the forced flow and leaves the offer open until it has finished. The flow reports its
  // own outcome, so no event is raised here.
  config->OnRightButtonClickedOnce = [self] {
    if (SocialBind* bind = self.Get())
      bind->StartRoutine(bind->AwaitThenHide(bind->StartForceBindFlow(), bind->confirmConfig));
  };
  // Declining starts no flow that would report, so the event is raised here.
  config->OnLeftButtonClickedOnce = [self] {
    SocialBind* bind = self.Get();
    if (!bind) return;
    if (UI::UIConfirmConfig* offer = bind->confirmConfig.Get()) offer->Hide();
    bind->BindCallback.Invoke(false);
  };
  config->Show(UI::UIConfirmView::Options::Null);
}

void SocialBind::ShowSwitch(bool isFirstBind) {
  UI::UIConfirmConfig* config = switchConfirmConfig.Get();
  if (!config) return;
  engine::Handle<SocialBind> self(this);
  config->OnLeftButtonClickedOnce = [self] {
    SocialBind* bind = self.Get();
    if (!bind) return;
    if (UI::UIConfirmConfig* dialog = bind->switchConfirmConfig.Get()) dialog->Hide();
    bind->BindCallback.Invoke(false);
  };
  // isFirstBind is captured when the dialog opens and picks the next step: true asks once more
  // through ShowFirstBind, false runs the Exist bind straight away and hides this dialog
  // afterwards.
  config->OnRightButtonClickedOnce = [self, isFirstBind] {
    SocialBind* bind = self.Get();
    if (!bind) return;
    if (isFirstBind) bind->ShowFirstBind();
    else bind->StartRoutine(bind->AwaitThenHide(bind->SwitchBind(false), bind->switchConfirmConfig));
  };
  config->Show(UI::UIConfirmView::Options::Null);
}

void SocialBind::ShowFirstBind() {
  UI::UIConfirmConfig* config = firstBindConfirmConfig.Get();
  if (!config) return;
  engine::Handle<SocialBind> self(this);
  // Going back reopens the switch question, with true again because only that branch leads here.
  // The player has not decided yet, so no event is raised.
  config->OnLeftButtonClickedOnce = [self] {
    if (SocialBind* bind = self.Get()) bind->ShowSwitch(true);
  };
  // SwitchBind(true) selects BlankUnbindPrevious, the request with UnBindPreviousProfile set.
  config->OnRightButtonClickedOnce = [self] {
    if (SocialBind* bind = self.Get())
      bind->StartRoutine(bind->AwaitThenHide(bind->SwitchBind(true), bind->firstBindConfirmConfig));
  };
  config->Show(UI::UIConfirmView::Options::Null);
}

// Button handlers start this and nobody looks at its result, so a std::exception is logged here,
// and the dialog is hidden after a failure as well.
engine::Routine SocialBind::AwaitThenHide(std::shared_future<void> task, engine::Handle<UI::UIConfirmConfig> config) {
  try {
    co_await TaskExtensions::AsRoutine(std::move(task));
  } catch (const std::exception& error) {
    engine::Log::Error(std::string(LogPrefix) + error.what());
  }
  // Resolved only after the wait, since the dialog may have gone while the request ran.
  if (UI::UIConfirmConfig* dialog = config.Get()) dialog->Hide();
}

// --- the server requests

void SocialBind::QueryBindingStatus(QueryCallback callback) {
  // Asks which profile holds the current account, so the request names both the platform and the
  // account.
  auto action = std::make_shared<PlatformBindQueryStatusAction>();
  action->AccountServicePlatform = CurrentPlatform();
  action->AccountServiceToken = SocialManager::Instance().PlayerSocialId();
  RunBindAction(action, ReadReply<PlatformBindStatusResponse>(std::move(callback), "query SocialBindStatus parsing error!",
                                                               &PlatformBindStatusResponse::BoundProfileId));
}

void SocialBind::QueryBindingToken(QueryCallback callback) {
  auto action = std::make_shared<PlatformBindQueryTokenAction>();
  // The opposite question, which account the profile holds. The request therefore carries the
  // platform but no account id.
  action->AccountServicePlatform = CurrentPlatform();
  RunBindAction(action, ReadReply<PlatformBindQueryTokenResponse>(std::move(callback), "PlatformBindQueryToken parsing error!",
                                                                   &PlatformBindQueryTokenResponse::PlatformToken));
}

void SocialBind::SocialBindNew(NetActionCallback callback) {
  engine::Log::Info("Start SocialBindNew");
  // SocialBindNew and SocialBindExist fill in the same account and device fields; the type of the
  // action alone tells the server which bind is meant.
  auto action = DeviceBind<PlatformBindNewProfileAction>();
  engine::Log::Info("PlatformBindNewProfileAction inited");
  RunBindAction(action, std::move(callback));
}

void SocialBind::SocialBindExist(NetActionCallback callback) {
  engine::Log::Info("Start SocialBindExist");
  auto action = DeviceBind<PlatformBindExistAction>();
  engine::Log::Info("PlatformBindExistAction inited");
  RunBindAction(action, std::move(callback));
}

void SocialBind::SocialBindBlank(NetActionCallback callback) {
  engine::Log::Info("Start SocialBindBlank");
  SocialBindBlank(false, std::move(callback));
}

void SocialBind::SocialBindBlankUnbindPrevious(NetActionCallback callback) {
  engine::Log::Info("Start SocialBindBlankUnbindPrevious");
  SocialBindBlank(true, std::move(callback));
}

void SocialBind::SocialBindBlank(bool unBindPreviousProfile, NetActionCallback callback) {
  // Serves both blank binds, which differ only in UnBindPreviousProfile. Unlike the New and Exist
  // requests, this one names no device.
  auto action = std::make_shared<PlatformBindBlankAction>();
  action->AccountServicePlatform = CurrentPlatform();
  action->AccountServiceToken = SocialManager::Instance().PlayerSocialId();
  action->UnBindPreviousProfile = unBindPreviousProfile;
  engine::Log::Info("bindBlank inited");
  RunBindAction(action, std::move(callback));
}

void SocialBind::RunBindAction(std::shared_ptr<BaseAction> action, NetActionCallback callback) {
  RemoteManager* remote = RemoteManager::Instance();
  auto* worker = remote ? remote->ActionWorker() : nullptr;
  // Throws instead of returning quietly: the callback would never be called, and a flow waiting on
  // it would hang. Code that calls the request methods directly gets this exception itself.
  if (!worker) throw std::runtime_error("SocialBind: no action worker");
  worker->RunAction(std::move(action), std::move(callback), nullptr, false, 0);
}

// --- awaiting callbacks

std::shared_future<bool> SocialBind::AsyncInvokeQuery(const QueryOperation& operation, QueryCallback callback) {
  auto done = std::make_shared<std::promise<bool>>();
  auto task = done->get_future().share();
  try {
    // The operation must answer once only, as a second set_value on the same promise throws.
    operation([done, callback = std::move(callback)](bool success, const Text& text) {
      // A throwing callback must not leave the awaiting flow waiting for good.
      try {
        if (callback) callback(success, text);
      } catch (const std::exception& error) {
        engine::Log::Error(std::string(LogPrefix) + error.what());
      }
      // Set after the callback, so a routine that wakes on this future finds the callback's
      // results, such as boundProfile, already in place.
      done->set_value(success);
    });
  } catch (...) {
    // Uses a fresh promise, because set_exception on done would itself throw if the operation had
    // answered before it failed.
    return Failed<bool>(std::current_exception());
  }
  return task;
}

std::shared_future<NetActionCallbackContext> SocialBind::AsyncInvokeBind(const BindOperation& operation) {
  auto done = std::make_shared<std::promise<NetActionCallbackContext>>();
  auto task = done->get_future().share();
  try {
    // The context is copied into the promise, so it stays readable after the worker's callback has
    // returned.
    operation([done](const NetActionCallbackContext& context) { done->set_value(context); });
  } catch (...) {
    return Failed<NetActionCallbackContext>(std::current_exception());
  }
  return task;
}

}  // namespace Lanternfall::Platform

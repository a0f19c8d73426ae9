#pragma once
#include <functional>
#include <future>
#include <string>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/util/singletons/SingleComponent.h"
#include "ui/config/UIAlertConfig.h"
#include "ui/config/UIConfirmConfig.h"

namespace Lanternfall::Platform {

// Links the account signed in on the current social platform to the logged-in
// game profile. The game server keeps the links: the client asks which
// profile holds the account and which account the profile holds, then asks
// for one of four bind kinds. A successful bind returns to the title, which
// logs in again. Lives for the whole run; nothing of it is saved.
class SocialBind : public Framework::Utils::SingleComponent<SocialBind> {
 public:
  using Text = Kestrix::BaseGame::Nullable<std::string>;
  // (success, text of the reply).
  using QueryCallback = std::function<void(bool, const Text&)>;
  using QueryOperation = std::function<void(QueryCallback)>;
  using BindOperation = std::function<void(Kestrix::ClientSDK::NetActionCallback)>;

  static constexpr const char* LogPrefix = "Social Bind Log : ";

  SocialBind() = default;
  SocialBind(const SocialBind&) = default;

  // The whole check; forced, the player is asked to sign in.
  std::shared_future<void> AutoBind(bool force);
  // Both queries, then the decision what to bind.
  std::shared_future<void> CheckSocialBinding();
  std::shared_future<void> StartForceBindFlow();
  // Finishes with whether the player is signed in afterwards.
  std::shared_future<bool> Login();
  // BlankUnbindPrevious when isFirstBind, else Exist.
  std::shared_future<void> SwitchBind(bool isFirstBind);

  void ShowBind();
  void ShowSwitch(bool isFirstBind);
  void ShowFirstBind();

  void QueryBindingStatus(QueryCallback callback);
  void QueryBindingToken(QueryCallback callback);
  void SocialBindNew(Kestrix::ClientSDK::NetActionCallback callback);
  void SocialBindExist(Kestrix::ClientSDK::NetActionCallback callback);
  void SocialBindBlank(Kestrix::ClientSDK::NetActionCallback callback);
  void SocialBindBlankUnbindPrevious(Kestrix::ClientSDK::NetActionCallback callback);
  void SocialBindBlank(bool unBindPreviousProfile, Kestrix::ClientSDK::NetActionCallback callback);

  // Runs the operation; the awaitable finishes with its success flag after
  // the callback (when given) had the answer. A throw while starting fails it.
  static std::shared_future<bool> AsyncInvokeQuery(const QueryOperation& operation, QueryCallback callback);
  // Finishes with the context the operation's callback receives.
  static std::shared_future<Kestrix::ClientSDK::NetActionCallbackContext> AsyncInvokeBind(
      const BindOperation& operation);
  static void Log(const std::string& text);
  // The instance while one exists; never makes one.
  static SocialBind* InstanceIfAny() { return current_.Get(); }

  bool IsBoundSocialToken() const { return isBoundSocialToken; }
  const Text& lastSocialToken() const { return lastSocialToken_; }

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(confirmConfig);
    map.Remap(switchConfirmConfig);
    map.Remap(firstBindConfirmConfig);
    map.Remap(socialPlatformDisableAlert);
  }

  // Raised when a bind flow ends: true only when a bind succeeded just now.
  engine::Event<bool> BindCallback;

  // Set up with the scene object; the program fills only the bind offer's
  // arguments and the buttons' actions.
  engine::Handle<UI::UIConfirmConfig> confirmConfig;
  engine::Handle<UI::UIConfirmConfig> switchConfirmConfig;
  engine::Handle<UI::UIConfirmConfig> firstBindConfirmConfig;
  engine::Handle<UI::UIAlertConfig> socialPlatformDisableAlert;

 protected:
  void Awake() override {
    SingleComponent::Awake();
    current_ = engine::Handle<SocialBind>(this);
  }

 private:
  enum class BindKind { Blank, New, Exist, BlankUnbindPrevious };

  engine::Routine DoAutoBind(bool force, std::shared_ptr<std::promise<void>> done);
  engine::Routine DoCheckSocialBinding(std::shared_ptr<std::promise<void>> done);
  engine::Routine DoLogin(std::shared_ptr<std::promise<bool>> done);
  engine::Routine DoBind(BindKind kind, std::shared_ptr<std::promise<void>> done);
  engine::Routine AwaitThenHide(std::shared_future<void> task, engine::Handle<UI::UIConfirmConfig> config);

  BindOperation OperationOf(BindKind kind);
  void HandleBindResult(BindKind kind, const Kestrix::ClientSDK::NetActionCallbackContext& context);
  void RunBindAction(std::shared_ptr<Kestrix::BaseGame::BaseAction> action,
                     Kestrix::ClientSDK::NetActionCallback callback);

  static inline engine::Handle<SocialBind> current_;
  bool isBoundSocialToken = false;
  Text lastSocialToken_;
};

}  // namespace Lanternfall::Platform

/*
 * Gets the player's referral code from the preference store or, failing that, from the game
 * server, and shows it in a label. InitReferralCode fills one static code that the components
 * share, and OnEnable reads it, so a component enabled before the code is known shows an empty
 * argument until it is enabled again or its text is set anew. The future is already finished on
 * return for a stored code or a failed start; otherwise the server's answer finishes it.
 */
#include "platform/social/MyReferralCode.h"

#include <memory>
#include <stdexcept>

#include "clientsdk/clients/ReferralCodeActionClientExtension.h"
#include "clientsdk/service/RemoteServiceDataContext.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "game/facade/RemoteManager.h"
#include "platform/analytics/PollexCommon.h"

namespace Lanternfall::Platform {

using Kestrix::ClientSDK::NetActionCallbackContext;
using Kestrix::ClientSDK::ReferralCodeActionClient;
using Kestrix::ClientSDK::ReferralCodeActionClientExtension;

MyReferralCode::Code& MyReferralCode::referralCode() {
  // Built on the first call, so it can be used whatever the order in which other files' statics
  // are set up.
  static Code code;
  return code;
}

std::string MyReferralCode::PreferenceKey(const std::string& profileId) {
  // Profile "p7" gives the key "p7_rc".
  return engine::text::Format(ReferralCodeFormat, profileId);
}

std::shared_future<MyReferralCode::Code> MyReferralCode::InitReferralCode() {
  // A promise cannot be copied; sharing it lets the server callback finish the same one after this
  // function has returned.
  auto done = std::make_shared<std::promise<Code>>();
  std::shared_future<Code> task = done->get_future().share();
  try {
    RemoteManager* remote = RemoteManager::Instance();
    auto* context = remote ? remote->DataContext() : nullptr;
    // Without a profile every player of the device would share one key.
    if (!context || !context->ProfileId || context->ProfileId->empty())
      throw std::runtime_error("InitReferralCode: no profile is logged in");
    const std::string key = PreferenceKey(*context->ProfileId);
    // An empty stored code is no code: fetch it again rather than keep none for good.
    if (engine::PlayerPrefs::HasKey(key)) {
      std::string stored = engine::PlayerPrefs::GetString(key);
      if (!stored.empty()) {
        referralCode() = stored;
        done->set_value(std::move(stored));
        return task;
      }
    }
    if (!remote->RemoteService()) throw std::runtime_error("InitReferralCode: no remote service");
    std::shared_ptr<ReferralCodeActionClient> client =
        ReferralCodeActionClientExtension::GetReferralCodeClient(*remote->RemoteService());
    if (!client) throw std::runtime_error("InitReferralCode: no referral-code client");
    // A callback owning the client could keep it alive through itself if the client holds that
    // callback.
    std::weak_ptr<ReferralCodeActionClient> weak = client;
    client->GetReferralCode([done, key, weak](const NetActionCallbackContext& answer) {
      // A refusal leaves the static code as it was and reaches the caller through the future.
      if (answer.Failure()) {
        done->set_exception(std::make_exception_ptr(std::runtime_error(engine::text::Format(
            "error code: {0}\terror msg: {1}", answer.ErrorCode(), answer.DebugErrorMessage().value_or("")))));
        return;
      }
      std::shared_ptr<ReferralCodeActionClient> owner = weak.lock();
      // When the client is gone the code is none, and the future still finishes with that instead
      // of staying open.
      Code code = owner ? owner->ReferralCode() : Code();
      referralCode() = code;
      // A missing or empty code is not stored, so the next call asks the server again.
      if (code && !code->empty()) {
        engine::PlayerPrefs::SetString(key, *code);
        engine::PlayerPrefs::Save();
      }
      PollexCommon::SendEventCustomReferralCode(code);
      done->set_value(std::move(code));
    });
  } catch (...) {
    // Failures to start are not thrown at the caller; they come out when the future's result is
    // read.
    done->set_exception(std::current_exception());
  }
  return task;
}

void MyReferralCode::OnEnable() {
  localizableString.SetArguments({ReferralCode().value_or("")});
  if (engine::Label* text = label.Get()) text->SetText(localizableString.localized());
}

}  // namespace Lanternfall::Platform

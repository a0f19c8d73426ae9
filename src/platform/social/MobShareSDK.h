#pragma once
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/json/JsonValue.h"
#include "platform/kits/SocialKitStandIn.h"
#include "platform/social/ISocialPlatform.h"

namespace Vantorel::Social {

// Sign-in through the social sign-in and sharing kit: signed in once the kit
// reports the authorisation and then the user's information.
class MobShareSDK : public ISocialPlatform, public std::enable_shared_from_this<MobShareSDK> {
 public:
  using Kit = Lanternfall::Platform::SocialKitStandIn;
  using State = Lanternfall::Platform::SocialKitState;

  // Without the kit in the scene: not signed in.
  bool IsLogined() const override;
  bool IsEnable() const override { return true; }
  // Known only once user information arrived in this run.
  Kestrix::BaseGame::Nullable<std::string> SocialID() const override;
  engine::Event<bool>& LoginCallback() override { return loginCallback; }
  void Initialize(const SocialConfig::SocialData& data) override;
  // Without the kit in the scene these do nothing (and no LoginCallback comes).
  void Login() override;
  void Logout() override;

  // The kit's reports.
  void AuthHandler(int reqID, State state, int platform, const engine::json::JsonValue& data);
  void ShowUserHandler(int reqID, State state, int platform, const engine::json::JsonValue& data);

  // The kit platform number signed in through.
  int platformType = 0;
  // The last user-information table received; null until one arrived.
  std::shared_ptr<const engine::json::JsonValue> userData;

  // The kit's failure report as one log line.
  static std::string FailureLine(const engine::json::JsonValue& data);

 private:
  // Finds the kit on first use (and again once it is gone) and installs the handlers.
  Kit* CheckKit() const;
  // A failure or a cancel ends the sign-in; other states change nothing.
  void EndUnlessSuccess(State state, const engine::json::JsonValue& data, const char* cancelLine);

  mutable engine::Handle<Kit> kit;
  engine::Event<bool> loginCallback;
};

}  // namespace Vantorel::Social

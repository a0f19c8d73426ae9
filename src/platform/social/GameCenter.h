#pragma once
#include "platform/social/ISocialPlatform.h"

namespace Vantorel::Social {

// The Apple game service, inert on this platform: a sign-in fails at once.
class GameCenter : public ISocialPlatform {
 public:
  static constexpr const char* LogoutKey = "GameCenterLogout";

  bool IsLogined() const override { return false; }
  bool IsEnable() const override { return isEnable; }
  Kestrix::BaseGame::Nullable<std::string> SocialID() const override { return std::nullopt; }
  engine::Event<bool>& LoginCallback() override { return loginCallback; }
  void Initialize(const SocialConfig::SocialData&) override {}
  // Raises LoginCallback(false) before it returns.
  void Login() override { loginCallback.Invoke(false); }
  void Logout() override {}

  bool isEnable = true;

 private:
  engine::Event<bool> loginCallback;
};

}  // namespace Vantorel::Social

#pragma once
#include <memory>

#include "platform/social/ISocialPlatform.h"

namespace Vantorel::Social {

// Sign-in through the Play Games service's local user.
class GooglePlay : public ISocialPlatform, public std::enable_shared_from_this<GooglePlay> {
 public:
  bool IsLogined() const override;
  bool IsEnable() const override { return true; }
  Kestrix::BaseGame::Nullable<std::string> SocialID() const override;
  engine::Event<bool>& LoginCallback() override { return loginCallback; }
  void Initialize(const SocialConfig::SocialData&) override {}
  // The authentication's success flag comes through LoginCallback unchanged.
  void Login() override;
  void Logout() override;

 private:
  engine::Event<bool> loginCallback;
};

}  // namespace Vantorel::Social

#pragma once
#include <string>

#include "engine/core/Event.h"
#include "foundation/records/SerializableDataBase.h"
#include "platform/social/SocialConfig.h"

namespace Vantorel::Social {

// A sign-in platform. Made by SocialPlatformFactory, then given the current
// group's settings once.
class ISocialPlatform {
 public:
  virtual ~ISocialPlatform() = default;

  // A user is signed in.
  virtual bool IsLogined() const = 0;
  // The platform can be used.
  virtual bool IsEnable() const = 0;
  // The signed-in user's id, the social token the game server is sent; none
  // while it is not known.
  virtual Kestrix::BaseGame::Nullable<std::string> SocialID() const = 0;
  // Raised when a sign-in finishes: true when signed in. Subscribe and
  // unsubscribe through the event.
  virtual engine::Event<bool>& LoginCallback() = 0;
  virtual void Initialize(const SocialConfig::SocialData& data) = 0;
  // Starts a sign-in; its end comes through LoginCallback.
  virtual void Login() = 0;
  virtual void Logout() = 0;
};

}  // namespace Vantorel::Social

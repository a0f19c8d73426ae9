/*
 * Forwards sign-in, sign-out and user queries to the Play Games service and keeps no sign-in state
 * of its own. The answer to Login travels back through loginCallback, and a static registration
 * offers the platform by name.
 */
#include "platform/social/GooglePlay.h"

#include "platform/kits/PlayGamesStandIn.h"
#include "platform/social/SocialPlatformFactory.h"

namespace Vantorel::Social {

using Lanternfall::Platform::PlayGamesStandIn;

bool GooglePlay::IsLogined() const { return PlayGamesStandIn::IsAuthenticated(); }

Kestrix::BaseGame::Nullable<std::string> GooglePlay::SocialID() const { return PlayGamesStandIn::UserId(); }

void GooglePlay::Login() {
  // The platform may be gone by the time the service answers.
  std::weak_ptr<GooglePlay> self = weak_from_this();
  // The weak pointer works only for an object owned by a shared_ptr, as the maker below creates
  // it; otherwise the lock would fail and the answer would be lost.
  PlayGamesStandIn::Authenticate([self](bool success) {
    if (auto platform = self.lock()) platform->loginCallback.Invoke(success);
  });
}

void GooglePlay::Logout() { PlayGamesStandIn::SignOut(); }

namespace {
const SocialPlatformRegistration registration("Vantorel.Social.GooglePlay", [] { return std::make_shared<GooglePlay>(); });
}  // namespace

}  // namespace Vantorel::Social

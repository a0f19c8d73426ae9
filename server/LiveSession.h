#pragma once
// A logged-in player as the replay needs it: the world the handlers work on
// and the session's generator. Rebuilt from the profile record whenever it is
// missing (after a restart, or after a failure threw it away).
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/GLibcRandR.h"
#include "foundation/world/GameWorld.h"
#include "foundation/tracking/WakeClient.h"

namespace LnF::Server {

struct LiveSession {
  std::string profileId;
  std::string sessionId;
  std::shared_ptr<Kestrix::BaseGame::GameWorld> world;
  std::shared_ptr<Kestrix::BaseGame::GLibcRandR> random;
  // Waves the handlers build vanish here: nothing on the server reads them.
  std::shared_ptr<Kestrix::BaseGame::WakeClient> wake;
  // PlayerNotificationFlags for the next answer.
  int64_t pendingNotifications = 0;
};

}  // namespace LnF::Server

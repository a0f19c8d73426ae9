#pragma once
#include <memory>

#include "engine/net/IHttpClient.h"

namespace Lanternfall {

// The scenes of start-up and the title, and the title's reset for the flow
// hub's return to a title already showing.
class StartScenes {
 public:
  // "GameStart": the logo and GameStart, an event system, the client SDK's
  // start components over http (those not there already), and the dialogs
  // the whole run shares (the alerts, the confirm, the loading and waiting
  // overlays and the end-of-episode view), so each exists before anything
  // calls it. "GameOpening": the title.
  static void Register(std::shared_ptr<engine::net::IHttpClient> http);
};

}  // namespace Lanternfall

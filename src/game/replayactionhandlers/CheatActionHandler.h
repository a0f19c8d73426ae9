#pragma once
#include <cstdint>

#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActionHandlers {

// The developer action Cheat: "IapCheat" grants bonus energy and secret-scene
// keys, "Teleport" moves the story position. Registered at load only in
// development builds, so a production client or server runs no handler for it.
class CheatActionHandler final {
 public:
  // Adds the handler to the process-wide handler list, once; registries built
  // afterwards run it. For tests and a server started for development.
  static void Register();

  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);

  // Throws 0x130002 to 0x130004 when the position does not exist.
  static void TeleportPlayer(Kestrix::BaseGame::HandlerContext& context, int32_t season, int32_t episode,
                             int32_t commandId);
};

}  // namespace LnF::ReplayActionHandlers

#include "app/host/GameBoot.h"

#include "app/host/GameHost.h"
#include "engine/device/Log.h"

namespace Lanternfall::App {

bool BootGame(GameHost&) {
  engine::Log::Error("lnf-game: this build has no start scene yet");
  return false;
}

}  // namespace Lanternfall::App

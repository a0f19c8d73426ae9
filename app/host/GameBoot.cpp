#include "app/host/GameBoot.h"

#include "flow/start/GameStart.h"

namespace Lanternfall::App {

bool BootGame(GameHost&) {
  GameStart::Launch();
  return true;
}

}  // namespace Lanternfall::App

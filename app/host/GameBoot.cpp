#include "app/host/GameBoot.h"

#include "engine/net/CurlHttpClient.h"
#include "app/host/GameHost.h"
#include "flow/start/GameStart.h"

namespace Lanternfall::App {

bool BootGame(GameHost& host) {
  // The start scene adds the exception traps' client over the host's transport.
  GameStart::Launch(host.http());
  return true;
}

}  // namespace Lanternfall::App

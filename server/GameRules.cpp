#include "server/GameRules.h"

namespace LnF::Server {

bool GameRules::Install() {
  // The game's factory lands with the player-data records.
  return false;
}

}  // namespace LnF::Server

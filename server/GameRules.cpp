#include "server/GameRules.h"

#include <memory>

#include "foundation/PlayerDataFactory.h"

#if LNF_SERVER_WITH_GAME
#include "game/data/LNFPlayerDataFactory.h"
#endif

namespace LnF::Server {

bool GameRules::Install() {
#if LNF_SERVER_WITH_GAME
  Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
  return true;
#else
  return false;
#endif
}

}  // namespace LnF::Server

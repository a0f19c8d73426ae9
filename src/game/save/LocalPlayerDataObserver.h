#pragma once
#include <string>

#include "foundation/world/IPlayerDataObserver.h"

namespace LnF::Game {

// The game follows player-data changes through its facades, not through the observer.
class LocalPlayerDataObserver : public Kestrix::BaseGame::IPlayerDataObserver {
 public:
  void OnPlayerDataUpdated(Kestrix::BaseGame::PlayerData&, const std::string&,
                           const Kestrix::BaseGame::PlayerDataUpdateEventParameter*) override {}
  void OnPostLoad(Kestrix::BaseGame::PlayerData&) override {}
};

}  // namespace LnF::Game

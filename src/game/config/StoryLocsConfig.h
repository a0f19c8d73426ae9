#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "foundation/config/IGameConfigServerOnly.h"
#include "foundation/base/OrderedMap.h"
#include "game/config/CommandLoc.h"

namespace LnF::Game::Config {

// Configuration "StoryLocs". Line, name and option texts by text key
// ("DIALOGUE.S{0}E{1}.{2}", "OVERRIDENAME.S{0}E{1}.{2}", "CHOICE_{0}.S{1}E{2}.{3}"),
// one text per language; kept and signed, never cached locally.
class StoryLocsConfig : public Kestrix::BaseGame::GameConfigBase,
                   public Kestrix::BaseGame::IGameConfigServerOnly {
 public:
  Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> languages =
      std::vector<Kestrix::BaseGame::Nullable<std::string>>{};
  Kestrix::BaseGame::Nullable<Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<CommandLoc>>> localizes =
      Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<CommandLoc>>{};
};

}  // namespace LnF::Game::Config

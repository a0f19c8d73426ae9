#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {

// The texts of one text key, one per language, in the order of StoryLocsConfig.languages.
class CommandLoc : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> trans =
      std::vector<Kestrix::BaseGame::Nullable<std::string>>{};
};

}  // namespace LnF::Game::Config

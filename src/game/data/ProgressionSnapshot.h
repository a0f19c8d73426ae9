#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/data/CharacterSnapshot.h"

namespace LnF::Game::Data {

// The stage as it was at the last step, so a resumed story can rebuild it.
class ProgressionSnapshot : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::string> backgroundName;
  Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> musicName =
      std::vector<Kestrix::BaseGame::Nullable<std::string>>{};
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<CharacterSnapshot>>> characters =
      std::vector<std::shared_ptr<CharacterSnapshot>>{};
  bool affinityPerform = false;
};

}  // namespace LnF::Game::Data

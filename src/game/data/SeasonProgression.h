/*
 * Lists the branch ends a player crossed in a season, each with its points; a new object starts
 * with an empty list, not none.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/data/ProgressionRecord.h"

namespace LnF::Game::Data {

// The forks taken in one season.
class SeasonProgression : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<ProgressionRecord>>> records =
      std::vector<std::shared_ptr<ProgressionRecord>>{};
};

}  // namespace LnF::Game::Data

/*
 * Holds one season's episodes in a list whose order carries the episode number, so inserting or
 * removing an element renumbers the ones after it.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/serializabledata/DetailEpisodeConfig.h"

namespace LnF::Game::SerializableData {

class DetailSeasonConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t season = 0;
  // Starts as an empty list; null is a separate state.
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<DetailEpisodeConfig>>> episodes =
      std::vector<std::shared_ptr<DetailEpisodeConfig>>{};

  // Episode e (from 1) by position; nullptr when missing.
  std::shared_ptr<DetailEpisodeConfig> GetEpisode(int32_t e) const;
};

}  // namespace LnF::Game::SerializableData

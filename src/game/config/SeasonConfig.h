/*
 * Holds one season's episodes in playing order, because lookup goes by position.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/config/EpisodeConfig.h"

namespace LnF::Game::Config {

class SeasonConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  // Not consulted by GetEpisode, so it does not have to match for a lookup to work.
  int32_t season = 0;
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<EpisodeConfig>>> episodes =
      std::vector<std::shared_ptr<EpisodeConfig>>{};

  // Episode e (from 1) by position; nullptr when missing.
  std::shared_ptr<EpisodeConfig> GetEpisode(int32_t e) const;
};

}  // namespace LnF::Game::Config

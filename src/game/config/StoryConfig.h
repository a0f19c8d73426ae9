#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "game/config/SeasonConfig.h"

namespace LnF::Game::Config {

// Configuration "Story". Seasons and episodes, numbered from 1 and stored by position.
class StoryConfig : public Kestrix::BaseGame::GameConfigBase {
 public:
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<SeasonConfig>>> seasons =
      std::vector<std::shared_ptr<SeasonConfig>>{};

  // nullptr when s is below 1 or above the number of seasons.
  std::shared_ptr<SeasonConfig> GetSeason(int32_t s) const;
  // nullptr when the season or the episode is missing.
  std::shared_ptr<EpisodeConfig> GetEpisode(int32_t s, int32_t e) const;
  bool TryGetEpisode(int32_t s, int32_t e, std::shared_ptr<EpisodeConfig>& episode) const;
  // The episode stored after episode number e; nullptr when e is negative or
  // not below the number of episodes, or the season is missing.
  std::shared_ptr<EpisodeConfig> GetNextEpisode(int32_t s, int32_t e) const;
  // none when the season is missing.
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<EpisodeConfig>>> GetEpisodes(int32_t s) const;
};

}  // namespace LnF::Game::Config

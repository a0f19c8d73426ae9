/*
 * Turns season and episode numbers into list positions. Every lookup starts at GetSeason, and a
 * missing season ends it with null or none.
 */
#include "game/config/DetailStoryConfig.h"

#include "game/config/PositionalLookup.h"

namespace LnF::Game::Config {

std::shared_ptr<DetailStoryConfig::DetailSeasonConfig> DetailStoryConfig::GetSeason(int32_t s) const {
  // Seasons count from 1 and the list from 0. Widening first keeps the subtraction from
  // overflowing at the smallest int32_t.
  return ElementAt(seasons, static_cast<int64_t>(s) - 1);
}

std::shared_ptr<DetailStoryConfig::DetailEpisodeConfig> DetailStoryConfig::GetEpisode(int32_t s,
                                                                                     int32_t e) const {
  auto season = GetSeason(s);
  return season ? season->GetEpisode(e) : nullptr;
}

bool DetailStoryConfig::TryGetEpisode(int32_t s, int32_t e,
                                      std::shared_ptr<DetailEpisodeConfig>& episode) const {
  // The output is overwritten on failure too, with null.
  episode = GetEpisode(s, e);
  return episode != nullptr;
}

std::shared_ptr<DetailStoryConfig::DetailEpisodeConfig> DetailStoryConfig::GetNextEpisode(int32_t s,
                                                                                         int32_t e) const {
  auto season = GetSeason(s);
  // Passing e unshifted is what selects the next episode: for e = 3 it reads index 3, the fourth
  // entry. It never moves on to the following season.
  return season ? ElementAt(season->episodes, e) : nullptr;
}

Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<DetailStoryConfig::DetailEpisodeConfig>>>
DetailStoryConfig::GetEpisodes(int32_t s) const {
  auto season = GetSeason(s);
  if (!season) return std::nullopt;
  return season->episodes;
}

}  // namespace LnF::Game::Config

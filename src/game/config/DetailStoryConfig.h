/*
 * Stores detail records as seasons that hold episodes, and finds them by number. The lookups hand
 * out shared pointers to the stored objects, so a change made through a result changes the
 * configuration itself.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "foundation/config/IGameConfigServerOnly.h"
#include "game/serializabledata/DetailSeasonConfig.h"

namespace LnF::Game::Config {

// Configuration "DetailStory". The detail records of every command, by season and episode;
// kept and signed, never cached locally.
class DetailStoryConfig : public Kestrix::BaseGame::GameConfigBase,
                   public Kestrix::BaseGame::IGameConfigServerOnly {
 public:
  using DetailSeasonConfig = LnF::Game::SerializableData::DetailSeasonConfig;
  using DetailEpisodeConfig = LnF::Game::SerializableData::DetailEpisodeConfig;

  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<DetailSeasonConfig>>> seasons =
      std::vector<std::shared_ptr<DetailSeasonConfig>>{};

  // s counts from 1, so GetSeason(1) is the first entry.
  std::shared_ptr<DetailSeasonConfig> GetSeason(int32_t s) const;
  std::shared_ptr<DetailEpisodeConfig> GetEpisode(int32_t s, int32_t e) const;
  // Returns true exactly when episode is set to a non-null pointer.
  bool TryGetEpisode(int32_t s, int32_t e, std::shared_ptr<DetailEpisodeConfig>& episode) const;
  std::shared_ptr<DetailEpisodeConfig> GetNextEpisode(int32_t s, int32_t e) const;
  // None means the season was not found; a season that exists returns its own list, even an empty
  // one. The list is a copy, but its elements are shared.
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<DetailEpisodeConfig>>> GetEpisodes(int32_t s) const;
};

}  // namespace LnF::Game::Config

/*
 * Turns a 1-based episode number into a list position: 1 reads entry 0, and 0 gives null.
 */
#include "game/config/SeasonConfig.h"

#include "game/config/PositionalLookup.h"

namespace LnF::Game::Config {

std::shared_ptr<EpisodeConfig> SeasonConfig::GetEpisode(int32_t e) const {
  return ElementAt(episodes, static_cast<int64_t>(e) - 1);
}

}  // namespace LnF::Game::Config

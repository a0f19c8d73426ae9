/*
 * Turns an episode number into a list position, so episode 1 reads element 0.
 */
#include "game/serializabledata/DetailSeasonConfig.h"

#include "game/config/PositionalLookup.h"

namespace LnF::Game::SerializableData {

std::shared_ptr<DetailEpisodeConfig> DetailSeasonConfig::GetEpisode(int32_t e) const {
  // Widened before subtracting, so the lowest int32_t cannot overflow.
  return LnF::Game::Config::ElementAt(episodes, static_cast<int64_t>(e) - 1);
}

}  // namespace LnF::Game::SerializableData

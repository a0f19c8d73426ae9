/*
 * Adds and finds an episode's command records by turning the numeric id into the same decimal text
 * on both sides, so 12 is stored and found as "12".
 */
#include "game/serializabledata/DetailEpisodeConfig.h"

namespace LnF::Game::SerializableData {

void DetailEpisodeConfig::AddDetailCommandConfig(const std::shared_ptr<DetailCommandConfig>& record) {
  if (!record) return;
  // A null map is replaced by an empty one on the first add.
  if (!commands) commands.emplace();
  commands->Set(std::to_string(record->commandId), record);
}

std::shared_ptr<DetailCommandConfig> DetailEpisodeConfig::GetDetailCommandConfig(int32_t commandId) const {
  if (!commands) return nullptr;
  const auto* found = commands->Find(std::to_string(commandId));
  return found ? *found : nullptr;
}

}  // namespace LnF::Game::SerializableData

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataBase.h"
#include "game/serializabledata/DetailCommandConfig.h"

namespace LnF::Game::SerializableData {

// The detail records of an episode, keyed by the decimal text of the command id.
class DetailEpisodeConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  static constexpr int32_t COMMANDID_BRANCH_END = 0;
  static constexpr int32_t COMMANDID_EPISODE_END = -1;

  Kestrix::BaseGame::Nullable<
      Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<DetailCommandConfig>>>
      commands = Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<DetailCommandConfig>>{};

  // Stores the record under its id, replacing an earlier one in place.
  void AddDetailCommandConfig(const std::shared_ptr<DetailCommandConfig>& record);
  // nullptr when the episode has no record of that id.
  std::shared_ptr<DetailCommandConfig> GetDetailCommandConfig(int32_t commandId) const;
};

}  // namespace LnF::Game::SerializableData

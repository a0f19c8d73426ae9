#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/responsedtos/LocalizedDetailCommand.h"

namespace LnF::ResponseDTOs {

// The server's answer to ReadCommandList: detail records and texts of one episode.
class StoryCommandDetailsDTO : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t season = 0;   // "season"
  int32_t episode = 0;  // "episode"
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<LocalizedDetailCommand>>> commandLocConfigs;  // "commandLocConfigs"
};

}  // namespace LnF::ResponseDTOs

#pragma once
#include <cstdint>
#include <memory>

#include "engine/routine/Routine.h"
#include "game/serializabledata/DetailCommandConfig.h"

namespace Framework {

// The detail record (texts) of a command in the player's current episode:
// from the facade's cache, or read from the server behind the loading
// overlay. A failed read has told the player already (its alert reloads).
class DetailCommandReader {
 public:
  using Record = std::shared_ptr<LnF::Game::SerializableData::DetailCommandConfig>;
  // Leaves the record in *result; null when there is none after the read.
  static engine::Routine Read(int32_t commandId, std::shared_ptr<Record> result);
};

}  // namespace Framework

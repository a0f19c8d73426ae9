/*
 * Answers with one player's own status and a top list. MyStatus and TopList start null, so a fresh
 * record has neither a status nor a list to read.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/social/TournamentPlayerStatus.h"

namespace Kestrix::BaseGame {

class TournamentStatusResponseDto : public SerializableDataBase {
 public:
  std::shared_ptr<TournamentPlayerStatus> MyStatus;
  bool HasGotReward = false;
  Nullable<std::vector<std::shared_ptr<TournamentPlayerStatus>>> TopList;
};

}  // namespace Kestrix::BaseGame

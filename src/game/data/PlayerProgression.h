#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/world/GameData.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/data/SeasonProgression.h"

namespace LnF::Game::Data {

// The story position (key "PlayerProgression").
class PlayerProgression : public Kestrix::BaseGame::GameData {
 public:
  Kestrix::BaseGame::Nullable<std::string> petName;
  int32_t currentSeason = 1;
  int32_t currentEpisode = 1;
  // The next line or choice to read; 0 = not set.
  int32_t currentCommandId = 0;
  int32_t lastChoiceId = 0;
  int32_t currentAffinityPoint = 0;
  // Season s at position s - 1.
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<SeasonProgression>>> seasons =
      std::vector<std::shared_ptr<SeasonProgression>>{};
  int32_t runtime_command_idx = 0;
  int32_t runtime_branch_idx = 0;
  int32_t resumeCommandId = 0;
  int32_t resume_runtime_command_idx = 0;
  int32_t resume_runtime_branch_idx = 0;
  std::shared_ptr<ProgressionSnapshot> snapshot;
};

}  // namespace LnF::Game::Data

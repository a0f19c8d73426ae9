#pragma once
#include <cstdint>
#include <memory>

#include "foundation/actions/ReplayAction.h"

namespace LnF::Game::Data {
class ProgressionSnapshot;
}

namespace LnF::ReplayActions {

// One story step: the key line or choice at commandIndex was read.
class UpdatePlayerProgression : public Kestrix::BaseGame::ReplayAction {
 public:
  int32_t SeasonNumber = 0;   // "season_number"
  int32_t EpisodeNumber = 0;  // "episode_number"
  // Position of the chosen option in the current branch's fork list; 0 for a plain line.
  int32_t lastChoice = 0;     // "lastChoice"
  int32_t commandIndex = 0;   // "currentCommandIndex"
  std::shared_ptr<LnF::Game::Data::ProgressionSnapshot> snapshot;  // "snapshot"
};

}  // namespace LnF::ReplayActions

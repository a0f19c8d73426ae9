#pragma once
#include <cstdint>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// Replays an earlier episode (or restarts the current one) of the current season.
class SwitchEpisode : public Kestrix::BaseGame::ReplayAction {
 public:
  SwitchEpisode() = default;
  SwitchEpisode(int32_t season, int32_t episode) : season(season), episode(episode) {}

  int32_t season = 0;   // "season"
  int32_t episode = 0;  // "episode"
};

}  // namespace LnF::ReplayActions

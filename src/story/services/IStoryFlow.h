#pragma once
#include "game/shell/EpisodeInfo.h"

namespace Framework {

// The flow hub, as story commands call it. Each call returns at once.
class IStoryFlow {
 public:
  virtual ~IStoryFlow() = default;
  // Back to the title after delay seconds.
  virtual void GoHome(float delay) = 0;
  // GoHome(1): unloads the episode and the player and logs in again.
  virtual void ReloadGame() = 0;
  virtual void LoadEpisode(const Lanternfall::EpisodeInfo& episode) = 0;
};

}  // namespace Framework

#pragma once
#include <cstdint>
#include <functional>

#include "game/config/BranchFork.h"
#include "game/config/EpisodeConfig.h"

namespace LnF::ReplayActions {

// The handlers' walk from a command to the next key command, taking the fork
// of the given choice at each branch end. Faults carry the caller's code.
class KeyCommandWalk final {
 public:
  // The index of the next key command, or commandIndex itself when the
  // episode ends first. branchIndex follows the forks taken; onFork sees each.
  static int32_t Next(int32_t faultCode, const LnF::Game::Config::EpisodeConfig& episode, int32_t commandIndex,
                      int32_t& branchIndex, int32_t choice,
                      const std::function<void(const LnF::Game::Config::BranchFork&)>& onFork = {});
};

}  // namespace LnF::ReplayActions

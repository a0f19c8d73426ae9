/*
 * Fetches a branch's fork by zero-based position, leaving the range check to ElementAt.
 */
#include "game/config/BranchConfig.h"

#include "game/config/PositionalLookup.h"

namespace LnF::Game::Config {

std::shared_ptr<BranchFork> BranchConfig::GetBranchForkByIndex(int32_t i) const {
  return ElementAt(branchForks, i);
}

}  // namespace LnF::Game::Config

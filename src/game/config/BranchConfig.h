#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/config/BranchFork.h"

namespace LnF::Game::Config {

// A branch: its first command (id and list index) and the forks taken at its end.
class BranchConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t startCommandId = 0;
  int32_t startCommandIndex = 0;
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<BranchFork>>> branchForks =
      std::vector<std::shared_ptr<BranchFork>>{};

  // nullptr when i is outside the list.
  std::shared_ptr<BranchFork> GetBranchForkByIndex(int32_t i) const;
};

}  // namespace LnF::Game::Config

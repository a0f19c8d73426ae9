#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"
#include "game/config/BranchMethod.h"

namespace LnF::Game::Config {

// A way out of a branch, picked by position (the choice index; 0 after a
// plain line): the branch entered, the affinity gained, and a secret scene
// unlocked on the way that needs at least leastAp points or a key.
class BranchFork : public Kestrix::BaseGame::SerializableDataBase {
 public:
  BranchMethod branchMethod = BranchMethod::ALWAYS;
  int32_t choiceId = 0;
  int32_t leastAp = 0;
  Kestrix::BaseGame::Nullable<std::string> secretSceneId;
  int32_t nextBranchIndex = 0;
  int32_t gainAP = 0;
};

}  // namespace LnF::Game::Config

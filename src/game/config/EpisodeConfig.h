#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/config/BranchConfig.h"
#include "game/config/CommandConfig.h"

namespace LnF::Game::Config {

// An episode: a flat list of command entries cut into branches by pseudo
// commands, and the branches with their forks. The queries trust the layout
// (each branch closed by one pseudo command) but never read outside the
// lists: a missing entry reads as a plain stage command, the end of the list
// as the end of the episode.
class EpisodeConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  static constexpr int32_t COMMANDID_BRANCH_END = 0;
  static constexpr int32_t COMMANDID_EPISODE_END = -1;

  Kestrix::BaseGame::Nullable<std::string> title;
  int32_t season = 0;
  int32_t episode = 0;
  Kestrix::BaseGame::Nullable<std::string> id;
  bool tutorial = false;
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<CommandConfig>>> commands =
      std::vector<std::shared_ptr<CommandConfig>>{};
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<BranchConfig>>> branches =
      std::vector<std::shared_ptr<BranchConfig>>{};

  int32_t CommandCount() const;
  int32_t BranchCount() const;
  // nullptr when i is outside the list.
  std::shared_ptr<CommandConfig> GetCommandByIndex(int32_t i) const;
  std::shared_ptr<BranchConfig> GetBranchByIndex(int32_t i) const;

  bool IsBranchFork(int32_t i) const;
  bool IsEpisodeEnd(int32_t i) const;

  // First index with that id; -1 when none.
  int32_t FindCommandIndexFromCommandId(int32_t id) const;
  // The same, and the branch holding it (a pseudo command belongs to the
  // branch it closes); both -1 when no command has that id.
  int32_t FindCommandIndexFromCommandId(int32_t id, int32_t& branchIndex) const;
  int32_t FindBranchIndexFromBranchStartCommandId(int32_t id) const;
  int32_t FindFirstBranchIndex() const;
  int32_t FindBranchIndexFromCommandIndex(int32_t i) const;

  // -1 when the episode has no key command.
  int32_t GetFirstKeyCommandIndex() const;
  // First key command at or after i within i's branch; -1 when i is
  // negative or a pseudo command comes first.
  int32_t GetKeyCommandIndex(int32_t i) const;
  // Start of the run of stage commands leading up to the command at i.
  int32_t GetResumeCommandIndex(int32_t i) const;

 private:
  bool IsKeyAt(int32_t i) const;
  bool IsPseudoAt(int32_t i) const;
};

}  // namespace LnF::Game::Config

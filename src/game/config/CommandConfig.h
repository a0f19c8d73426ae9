#pragma once
#include <cstdint>
#include <memory>

#include "foundation/records/SerializableDataBase.h"
#include "game/config/CommandType.h"

namespace LnF::Game::Config {

// An entry of an episode's command list. Pseudo commands are known by id only:
// 0 closes a branch where the story forks, -1 closes the episode.
class CommandConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t commandId = 0;
  CommandType commandType = CommandType::COMMAND;

  bool IsKey() const { return IsKeyCommandType(commandType); }
  bool IsChoice() const { return IsChoiceCommandType(commandType); }
  bool IsDialogue() const { return IsDialogueCommandType(commandType); }
  bool IsBranchEnd() const { return commandId == 0; }
  bool IsEnd() const { return commandId == -1; }
  bool IsPseudoCommand() const { return IsBranchEnd() || IsEnd(); }

  static std::shared_ptr<CommandConfig> BRANCH_END();
  static std::shared_ptr<CommandConfig> EPISODE_END();
};

}  // namespace LnF::Game::Config

/*
 * Makes the two pseudo commands, as a new object on each call.
 */
#include "game/config/CommandConfig.h"

#include "game/config/EpisodeConfig.h"

namespace LnF::Game::Config {

std::shared_ptr<CommandConfig> CommandConfig::BRANCH_END() {
  auto c = std::make_shared<CommandConfig>();
  // This constant has to equal the 0 tested by IsBranchEnd, as COMMANDID_EPISODE_END has to equal
  // IsEnd's -1.
  c->commandId = EpisodeConfig::COMMANDID_BRANCH_END;
  return c;
}

std::shared_ptr<CommandConfig> CommandConfig::EPISODE_END() {
  auto c = std::make_shared<CommandConfig>();
  c->commandId = EpisodeConfig::COMMANDID_EPISODE_END;
  return c;
}

}  // namespace LnF::Game::Config

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/errors/BaseActionException.h"
#include "game/config/BranchFork.h"
#include "game/config/EpisodeConfig.h"

namespace LnF::ReplayActions {

// Failures of the story handlers that are not refusals: positions and forks
// the episode does not have. They carry the code of the raising group's
// Default (0x110001 for progression, 0x170001 for items, 0x130001 for cheats).
class StoryFault final {
 public:
  static Kestrix::BaseGame::BaseActionException Make(int32_t code, const std::string& message);

  // The command at index i; throws for an index outside the list or an empty entry.
  static const LnF::Game::Config::CommandConfig& CommandAt(int32_t code, const LnF::Game::Config::EpisodeConfig& episode,
                                                         int32_t i);
  // The fork at position choice of branch branchIndex, after checking that
  // the branch it leads to exists and starts inside the episode.
  static const LnF::Game::Config::BranchFork& ForkAt(int32_t code, const LnF::Game::Config::EpisodeConfig& episode,
                                                   int32_t branchIndex, int32_t choice);
  static std::string EpisodeName(const LnF::Game::Config::EpisodeConfig& episode);
};

}  // namespace LnF::ReplayActions

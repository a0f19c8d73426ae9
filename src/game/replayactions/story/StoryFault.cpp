/*
 * Looks up commands and forks in an episode's configuration and throws, with the caller's code and
 * a message naming the episode, when one is absent. CommandAt and ForkAt return references and not
 * copies, so a caller keeps the episode alive while using them.
 */
#include "game/replayactions/story/StoryFault.h"

#include "engine/text/Format.h"

namespace LnF::ReplayActions {

using engine::text::Format;

Kestrix::BaseGame::BaseActionException StoryFault::Make(int32_t code, const std::string& message) {
  return Kestrix::BaseGame::BaseActionException(code, message);
}

std::string StoryFault::EpisodeName(const LnF::Game::Config::EpisodeConfig& episode) {
  // Both numbers are padded to two digits: season 1, episode 2 gives "S01E02".
  return Format("S{0:00}E{1:00}", episode.season, episode.episode);
}

const LnF::Game::Config::CommandConfig& StoryFault::CommandAt(int32_t code,
                                                            const LnF::Game::Config::EpisodeConfig& episode,
                                                            int32_t i) {
  auto command = episode.GetCommandByIndex(i);
  if (!command) throw Make(code, Format("Command index {0} is outside episode {1}", i, EpisodeName(episode)));
  return *command;
}

const LnF::Game::Config::BranchFork& StoryFault::ForkAt(int32_t code, const LnF::Game::Config::EpisodeConfig& episode,
                                                      int32_t branchIndex, int32_t choice) {
  auto branch = episode.GetBranchByIndex(branchIndex);
  if (!branch)
    throw Make(code, Format("Branch {0} is not in episode {1}", branchIndex, EpisodeName(episode)));
  auto fork = branch->GetBranchForkByIndex(choice);
  if (!fork)
    throw Make(code, Format("Choice {0} names no fork of branch {1} in episode {2}", choice, branchIndex,
                            EpisodeName(episode)));
  // The target is checked here so that callers can use it without a test of their own;
  // GetNextCommandIndex dereferences the target branch directly on the strength of this.
  auto next = episode.GetBranchByIndex(fork->nextBranchIndex);
  if (!next || !episode.GetCommandByIndex(next->startCommandIndex))
    throw Make(code, Format("Fork {0} of branch {1} leads to no branch of episode {2}", choice, branchIndex,
                            EpisodeName(episode)));
  return *fork;
}

}  // namespace LnF::ReplayActions

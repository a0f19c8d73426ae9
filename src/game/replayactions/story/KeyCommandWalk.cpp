#include "game/replayactions/story/KeyCommandWalk.h"

#include "engine/text/Format.h"
#include "game/replayactions/story/StoryFault.h"

namespace LnF::ReplayActions {

int32_t KeyCommandWalk::Next(int32_t faultCode, const LnF::Game::Config::EpisodeConfig& episode, int32_t commandIndex,
                             int32_t& branchIndex, int32_t choice,
                             const std::function<void(const LnF::Game::Config::BranchFork&)>& onFork) {
  StoryFault::CommandAt(faultCode, episode, commandIndex);

  // With one choice for every fork the walk is fixed by the branch it is in:
  // crossing more branch ends than there are branches means it circles.
  int32_t crossed = 0;
  const int32_t count = episode.CommandCount();
  for (int32_t i = commandIndex + 1;;) {
    // The end of the list closes the episode, as for every navigation query.
    if (i >= count) return commandIndex;
    auto command = episode.GetCommandByIndex(i);
    if (command && command->IsKey()) return i;
    if (command && command->IsBranchEnd()) {
      if (++crossed > episode.BranchCount())
        throw StoryFault::Make(faultCode, engine::text::Format("The forks of episode {0} circle without a key command",
                                                               StoryFault::EpisodeName(episode)));
      const auto& fork = StoryFault::ForkAt(faultCode, episode, branchIndex, choice);
      branchIndex = fork.nextBranchIndex;
      if (onFork) onFork(fork);
      i = episode.GetBranchByIndex(branchIndex)->startCommandIndex;
      continue;
    }
    if (command && command->IsEnd()) return commandIndex;
    ++i;
  }
}

}  // namespace LnF::ReplayActions

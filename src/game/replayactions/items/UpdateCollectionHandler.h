#pragma once
#include <cstdint>

#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"
#include "game/config/EpisodeConfig.h"

namespace LnF::ReplayActions {

// UpdateCollection: claims the item of an item-collection command that lies
// between the previous key command and the current one.
class UpdateCollectionHandler final {
 public:
  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);

  // The story step's walk without records: the next key command after
  // commandIndex, forks picked by choice; commandIndex at the episode end.
  // Throws 0x170001 for a position or fork the episode does not have.
  static int32_t GetNextKeyCommandIndex(const LnF::Game::Config::EpisodeConfig& episode, int32_t commandIndex,
                                        int32_t branchIndex, int32_t choice);
};

}  // namespace LnF::ReplayActions

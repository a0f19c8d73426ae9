#pragma once
#include <cstdint>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// Claims the item of the item-collection command at commandIndex; the item
// fields come from that command's detail record.
class UpdateCollection : public Kestrix::BaseGame::ReplayAction {
 public:
  int32_t SeasonNumber = 0;      // "season_number"
  int32_t EpisodeNumber = 0;     // "episode_number"
  int32_t commandIndex = 0;      // "currentCommandIndex"
  int32_t itemCollectionId = 0;  // "itemCollectionId"
  int32_t itemId = 0;            // "itemId"
  int32_t itemAmount = 0;        // "itemAmount"
};

}  // namespace LnF::ReplayActions

#pragma once
#include <cstdint>
#include <string>

#include "foundation/tracking/SerializableTrackerContent.h"

namespace Lanternfall::Platform {

// Tracker "mini_game": a card round left or ended without its reward.
class MiniGameTrackerContent : public Kestrix::BaseGame::SerializableTrackerContent {
 public:
  Kestrix::BaseGame::Nullable<std::string> itemId;  // "item_id"
  int32_t itemAmount = 0;                           // "item_amount"
  int32_t isClaim = 0;                              // "is_claimed"
};

}  // namespace Lanternfall::Platform

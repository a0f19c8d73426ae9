#pragma once
#include <cstdint>
#include <string>

#include "foundation/tracking/SerializableTrackerContent.h"

namespace Lanternfall::Platform {

// Tracker "game_start": the first tap on play.
class GameStartTrackerContent : public Kestrix::BaseGame::SerializableTrackerContent {
 public:
  int32_t step = 0;  // "step"
};

}  // namespace Lanternfall::Platform

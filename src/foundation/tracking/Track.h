#pragma once
#include <memory>

#include "foundation/actions/BaseAction.h"
#include "foundation/tracking/SerializableTracker.h"

namespace Kestrix::BaseGame {

// Carries one tracker to the game server (channel Player).
class Track : public BaseAction {
 public:
  std::shared_ptr<SerializableTracker> Tracker;  // "tracker"
};

}  // namespace Kestrix::BaseGame

#pragma once
#include <memory>
#include <string>

#include "foundation/tracking/SerializableTrackerContent.h"

namespace Kestrix::BaseGame {

// A named tracker sent to the game server in the Track action.
class SerializableTracker : public SerializableDataBase {
 public:
  Nullable<std::string> TrackerName;
  std::shared_ptr<SerializableTrackerContent> Content;
};

}  // namespace Kestrix::BaseGame

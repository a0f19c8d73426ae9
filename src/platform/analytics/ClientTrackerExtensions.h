#pragma once
#include <memory>

#include "foundation/tracking/SerializableTracker.h"
#include "foundation/tracking/SerializableTrackerContent.h"

namespace Lanternfall::Platform {

// How the game sends a tracker: build a content object, fill its members and
// send it; the tracker name comes from the content class's ClientTrackerAttribute.
class ClientTrackerExtensions {
 public:
  static void Send(std::shared_ptr<Kestrix::BaseGame::SerializableTracker> tracker);
  // A class without a tracker name is never sent: the error names the class.
  static void Send(std::shared_ptr<Kestrix::BaseGame::SerializableTrackerContent> trackerContent);
};

}  // namespace Lanternfall::Platform

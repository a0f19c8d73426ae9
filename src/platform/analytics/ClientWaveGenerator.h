#pragma once
#include "foundation/tracking/GenericTracker.h"
#include "foundation/tracking/JsonWaveGenerator.h"

namespace Lanternfall::Platform {

// The game's receiver of the "sigma" waves that the rules build while an
// action's local pre-handle runs. On the client every wave becomes a tracker
// for the logging hook, which does nothing: nothing leaves the device from here.
class ClientWaveGenerator : public Kestrix::BaseGame::JsonWaveGenerator {
 public:
  // Single waves as they are; complex waves with the properties of the common
  // waves they lack (the first common value of a name wins).
  void Conjure() override;
  virtual void LogTracker(const Kestrix::BaseGame::GenericTracker& genericTracker);
};

}  // namespace Lanternfall::Platform

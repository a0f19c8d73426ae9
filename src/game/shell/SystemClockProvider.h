#pragma once
#include "clientsdk/service/ISystemClockProvider.h"
#include "engine/time/Time.h"

namespace Lanternfall {

// The remote service's clock: real seconds since the engine started, unaffected by the time scale.
class SystemClockProvider : public Kestrix::ClientSDK::ISystemClockProvider {
 public:
  float GetSecondsPassed() override { return static_cast<float>(engine::Time::realtimeSinceStartup()); }
};

}  // namespace Lanternfall

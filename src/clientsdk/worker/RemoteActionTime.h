#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

#include "clientsdk/service/ISystemClockProvider.h"

namespace Kestrix::ClientSDK {

// The server clock: the server time of the last login plus the local seconds
// passed since, truncated to whole seconds.
class RemoteActionTime {
 public:
  static constexpr std::chrono::sys_seconds Epoch{};

  // Throws std::invalid_argument without a clock.
  explicit RemoteActionTime(std::shared_ptr<ISystemClockProvider> clockProvider);

  // Local seconds since the server time was stored, computed in float.
  int64_t DeltaTime() const;
  int64_t ServerTime() const { return serverTime + DeltaTime(); }
  void SetServerTime(int64_t value);

 private:
  std::shared_ptr<ISystemClockProvider> clockProvider;
  int64_t serverTime = 0;
  float relativeTime = 0.0f;
};

}  // namespace Kestrix::ClientSDK
